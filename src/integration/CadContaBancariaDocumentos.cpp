// The bank-account register's documents: the letters to the bank manager, the
// test slips the bank homologates and the export of the account's layout.

#include "CadContaBancaria.h"

#include "Clock.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "ExportacaoConta.h"
#include "KxUteisConversoes.h"
#include "KxUteisListas.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "SelTipoImpressao.h"
#include "kxxml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

// Turns a UTF-8 literal into a QString, so the accented Portuguese texts below keep their
// characters instead of being read as Latin-1.
QString s(const char *texto) { return QString::fromUtf8(texto); }

// Closing paragraph that both letters share. It is built once, when the program loads, and is
// placed before the final greeting of each letter.
const QString ContatoSuporte = QString::fromUtf8(
    "Em caso de dúvidas sobre o software emissor dos boletos, entre em contato com o suporte do "
    "ReDararorara pelo e-mail suporte@redararorara.com.br.");

// The letter sent with the test slips. Each list entry is one line and each empty QString a blank
// line between paragraphs, all joined with CR LF, which is the line break imprimirCarta passes on
// in carta0.
QString cartaHomologacao()
{
    return QStringList{QStringLiteral("A/C Sr(a). Gerente"), QString(), QStringLiteral("Prezado Gerente,"), QString(),
                       s("Remetemos, em anexo, para análise/teste/aprovação boletos gerados por software de terceiros."),
                       s("Sendo detectada alguma inconsistência, principalmente na \"linha digitável\", solicitamos "
                         "especificá-la detalhadamente, não só informando o campo onde ela ocorreu mas também qual a "
                         "informação correta."),
                       QString(), ContatoSuporte, QString(), s("Aguardo retorno com a urgência possível.")}
        .join(QStringLiteral("\r\n"));
}

// The letter asking the bank for the values of the slip fields and for how to download the return
// file. Its layout follows cartaHomologacao: one entry per line, empty entries as blank lines, CR
// LF between them.
QString cartaSolicitacao()
{
    return QStringList{QStringLiteral("A/C Sr(a). Gerente"), QString(), QStringLiteral("Prezado Gerente,"), QString(),
                       s("Uma vez que já possuímos o layout para emissão de boletos, padrão CNAB pré-aprovado e "
                         "desejando fazer a emissão/impressão em meu escritório, solicito o fornecimento das "
                         "informações que deverão constar dos campos: \"carteira\", \"código do cedente\", "
                         "\"número do convênio\", \"tipo de conta\", \"código do cliente\", \"modalidade\", "
                         "\"variação de carteira\" e eventualmente alguma outra informação exclusiva desse banco ou "
                         "não relacionada."),
                       QString(),
                       s("Desejamos também processar a baixa dos títulos eletrônicamente (CNAB400 ou CNAB240), para "
                         "tanto gostaríamos que nos informasse qual(is) os procedimentos/instruções necessárias para "
                         "baixar pela Internet o arquivo retorno."),
                       QString(), ContatoSuporte, QString(), s("Aguardo retorno com a urgência possível.")}
        .join(QStringLiteral("\r\n"));
}

// A warning box with a single Ok button, which is also the default. The title stays empty unless
// the caller gives one, as naoTenhoClick does.
void avisar(const QString &texto, const QString &titulo = QString())
{
    Dialogs::instance().message(titulo, texto, Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok);
}

// Replaces the file's contents with the text. Returns false when the file cannot be opened for
// writing or the write reports an error. The text is written as Latin-1 bytes.
bool gravarLinhas(const QString &arquivo, const QString &texto)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // QIODevice::write returns -1 on error and the byte count otherwise, so an empty text writes
    // nothing and still counts as success.
    return f.write(texto.toLatin1()) >= 0;
}

} // namespace

// Previews a one-entry kxxml document holding the letter. The caller gives the whole letter text
// and the title printed above it, and the subtitle is today's date.
void TFormCadContaBancaria::imprimirCarta(const QString &carta, const QString &titulo)
{
    // The month name in the subtitle comes out in Brazilian Portuguese, whatever locale the
    // program is running under.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // A new document is started before any variable is set. The preview comes only after Adicionar
    // has appended the entry those variables describe.
    kxxml::Nova(4, 1, QDir(Paths::programDir()).filePath(QStringLiteral("logo.png")));
    kxxml::SetGlobalVar(QStringLiteral("carta0"), carta);
    kxxml::SetGlobalVar(QStringLiteral("fonte_fixa"), QStringLiteral("1"));
    kxxml::SetGlobalVar(QStringLiteral("titulo"), titulo);
    kxxml::SetGlobalVar(QStringLiteral("subtitulo"),
                        brasil.toString(Clock::today(), QStringLiteral("dd 'de' MMMM 'de' yyyy")));
    // The entry names its letter by the global variable carta0, so this value and the key used in
    // SetGlobalVar above must stay the same string.
    kxxml::SetVar(QStringLiteral("carta_modelo"), QStringLiteral("carta0"));
    kxxml::Adicionar();
    kxxml::Visualizar();
}

// Shows the advice on where slip data comes from, then previews the letter asking the bank for it,
// so it can be printed and taken to the manager.
void TFormCadContaBancaria::naoTenhoClick()
{
    avisar(s("Os dados para preencher os campos para emissão de boletos são fornecidos pelo banco. Entre em\r\n"
             "contato com o gerente de seu banco e pergunte como gerar boletos.\r\n"
             "Você poderá ter alguma dificuldade, dependendo do banco e do treinamento oferecido aos\r\n"
             "gerentes. Algumas vezes é interessante imprimir a solicitação para ser entendido de\r\n"
             "forma mais rápida."),
           QStringLiteral("ReDararorara"));
    // The letter's title is the text printed above it. The date is added as the subtitle by
    // imprimirCarta.
    imprimirCarta(cartaSolicitacao(), s("Solicitação de dados para emissão de boletos"));
}

// Homologation runs in four steps: the account is checked, the number of test slips is asked, the
// letter is previewed, and then that many slips are previewed.
void TFormCadContaBancaria::homologarClick()
{
    // Test slips of an account the bank's rules cannot number would be homologated wrong.
    QWidget *campo = nullptr;
    // recusaDaConta gives an empty text when the account is acceptable. Otherwise it gives the
    // reason and may point campo at the field at fault, which stays null when no single field is
    // to blame.
    if (const QString recusa = recusaDaConta(&campo); !recusa.isEmpty()) {
        if (campo) {
            // The field's parent widget is made the current tab page before the focus is set, so
            // the cursor ends up on a field that can be seen.
            PageControl1->setCurrentWidget(campo->parentWidget());
            campo->setFocus();
        }
        Dialogs::warning(recusa);
        return;
    }
    // The prompt starts at 5. A cancelled prompt gives no value, which the next line turns into 0.
    const auto resposta = Dialogs::instance().input(QString(), s("Digite o número de cobranças:"), QStringLiteral("5"));
    const int quantidade = resposta ? KxUteis::ToInt(*resposta) : 0;
    // Cancelling, or giving a number that is not above zero, such as "0" or "-3", ends the flow
    // before anything is printed.
    if (quantidade <= 0)
        return;
    avisar(s("O sistema irá imprimir uma carta e ") + QString::number(quantidade)
           + s(" boleto(s) para\r\nserem entregues ao gerente de sua conta no\r\nbanco. O retorno do gerente pode "
               "variar de\r\nalgumas horas até uma semana, dependendo da\r\nagilidade do seu banco."));
    // The letter is previewed before the slips, and the notice between the two previews tells
    // which comes next.
    imprimirCarta(cartaHomologacao(), s("Pedido de homologação de boletos"));
    avisar(s("Visualizar boletos."));
    imprimirBoletosTeste(quantidade);
}

// Previews quantidade slips numbered from 1 to quantidade. They carry the account typed on screen
// and fixed test payer data, in the print model and duplex/inkjet options chosen in the print-type
// dialog.
void TFormCadContaBancaria::imprimirBoletosTeste(int quantidade)
{
    QString agencia = edAgencia->text();
    QString conta = edConta->text();
    // A hyphen is appended when missing, so the splits below always have a number part and a digit
    // part. For example, "1234" becomes "1234-", which splits into "1234" and an empty check
    // digit.
    if (!agencia.contains(QLatin1Char('-')))
        agencia += QLatin1Char('-');
    if (!conta.contains(QLatin1Char('-')))
        conta += QLatin1Char('-');

    // The print-type dialog lives in its own block, so it is destroyed before printing begins.
    // Cancelling it prints nothing. The dialog's date option and its label are hidden for these
    // slips.
    TOpcoesImpressao opcoes;
    {
        TFormSelTipoImpressao dialogo(opcoes, this);
        dialogo.ChNaoImprimirData->hide();
        dialogo.Label1->hide();
        if (dialogo.exec() != QDialog::Accepted)
            return;
    }
    // Without a beneficiary code, the account number stands in for it. For example, "98765-4"
    // splits into "98765" and "4".
    QStringList cedente = KxUteis::SplitText(edCodigoCedente->text().isEmpty() ? conta : edCodigoCedente->text(),
                                             QStringLiteral("-"));
    QStringList partesAgencia = KxUteis::SplitText(agencia, QStringLiteral("-"));
    // Two empty strings are appended to each list, so at(0) and at(1) below stay in range even
    // when SplitText returns fewer than two parts.
    cedente << QString() << QString();
    partesAgencia << QString() << QString();
    // With no loaded company, the CNPJ and the beneficiary name are empty rather than read through
    // a null pointer.
    const QString cnpj = empresaGlobal ? empresaGlobal->cgc : QString();
    const QString nomeEmpresa = empresaGlobal ? empresaGlobal->nomeref.trimmed() : QString();
    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    // The report variables take booleans as the texts "1" and "0".
    const auto sn = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    try {
        kxxml::Nova(opcoes.modeloImpressao, 1, QDir(Paths::programDir()).filePath(QStringLiteral("logo.png")));
        // Each pass sets the variables of one slip and appends it as one entry. codigo and
        // numeroDocumento both carry i, so the test slips differ from one another.
        for (int i = 1; i <= quantidade; ++i) {
            kxxml::SetVar(QStringLiteral("frenteeverso"), sn(opcoes.frenteVerso));
            kxxml::SetVar(QStringLiteral("jatodetinta"), sn(opcoes.jatoDeTinta));
            kxxml::SetVar(QStringLiteral("cnpj.tipo"), Principal::tipoDocumento(cnpj));
            kxxml::SetVar(QStringLiteral("cedente"), nomeEmpresa);
            kxxml::SetVar(QStringLiteral("agencia"), agencia);
            kxxml::SetVar(QStringLiteral("contacorrente"), conta);
            kxxml::SetVar(QStringLiteral("especiedoc"), edEspecieDoc->text());
            kxxml::SetVar(QStringLiteral("carteira"), edCarteira->text());
            kxxml::SetVar(QStringLiteral("campoextra"), edCampoExtra->text());
            kxxml::SetVar(QStringLiteral("cnpj"), cnpj);
            kxxml::SetVar(QStringLiteral("codigo"), QString::number(i));
            kxxml::SetVar(QStringLiteral("referencia"), QStringLiteral("Vencimento: 10/05/2002"));
            kxxml::SetVar(QStringLiteral("remetente"), Principal::enderecoEmpresa());
            kxxml::SetVar(QStringLiteral("usodobanco"), edUsoDoBanco->text());
            kxxml::SetVar(QStringLiteral("localPagamento"), edLocalPagamento->text());
            TKxBoleto b;
            // Only the first three characters of the selected bank's combo text are passed as the
            // bank.
            b.banco = cbBanco->currentText().left(3);
            b.numeroConta = cedente.at(0);
            b.digitoConta = cedente.at(1);
            // The beneficiary code as the real slips carry it, so that the bank
            // homologates what will be printed.
            b.codigoCedente = edCodigoCedente->text().isEmpty() ? conta : edCodigoCedente->text();
            b.agencia = partesAgencia.at(0);
            b.digitoAgencia = partesAgencia.at(1);
            // Every test slip is worth 1,00, written with the Brazilian decimal comma.
            b.valor = QStringLiteral("1,00");
            b.campoExtra = edCampoExtra->text();
            b.carteira = edCarteira->text();
            b.numeroDocumento = QString::number(i);
            b.enderecoCedente = QStringLiteral("R. Teste de oliveira\r\nBairro teste\r\nCampinas / SP");
            // Each slip falls due 30 days after today and is processed today.
            b.vencimento = Clock::today().addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
            b.dataProcessamento = hoje;
            b.nomeSacado = QStringLiteral("Sacado de teste");
            b.cpfCnpjSacado = QStringLiteral("000.000.000-00");
            b.enderecoSacado = QStringLiteral("R. das palmeiras, n. 795");
            b.instrucoes = s("Não aceitar pagamento após vencimento.");
            kxxml::AdicionarBoleto(b);
            kxxml::Adicionar();
        }
        // The preview opens only after all quantidade entries have been appended.
        kxxml::Visualizar();
    } catch (const KxError &erro) {
        // On a kxxml error, Fim ends the half-built document before the message is shown.
        kxxml::Fim();
        Dialogs::warning(erro.message());
    }
}

// Exports the account's layout as an .ini of layout lines plus an example XML. Both files get the
// name nomeArquivo derives from the normalized data.
void TFormCadContaBancaria::exportarClick()
{
    ExportacaoConta::Dados dados;
    dados.banco = m_banco;
    // The bank name is everything after the first '|' of the combo text. For example, "001|Banco
    // X" gives "Banco X".
    dados.nomeBanco = cbBanco->currentText().section(QLatin1Char('|'), 1);
    dados.agencia = edAgencia->text();
    dados.campoExtra = edCampoExtra->text();
    dados.carteira = edCarteira->text();
    dados.cedente = edCodigoCedente->text();
    dados.conta = edConta->text();
    dados.usarFaixa = ckUsarFaixa->isChecked();
    // normalizar runs before nomeArquivo and the writers, so the file name and the contents come
    // from the same normalized data.
    dados = ExportacaoConta::normalizar(dados);
    const QString nome = ExportacaoConta::nomeArquivo(dados);

    // The dialog offers the bank name. The file picked only decides the folder, because both files
    // are named by nomeArquivo.
    const QString escolhido = Dialogs::instance().saveFileName(QStringLiteral("Exportar Dados"), dados.nomeBanco,
                                                               QStringLiteral("*.ini"));
    // When no file is picked, the folder is the process's current directory.
    const QDir pasta(escolhido.isEmpty() ? QDir::currentPath() : QFileInfo(escolhido).absolutePath());
    // The .ini is written only when a file was picked. Its lines are joined with CR LF, and a
    // final CR LF ends the last line.
    if (!escolhido.isEmpty()
        && !gravarLinhas(pasta.filePath(nome + QStringLiteral(".ini")),
                         ExportacaoConta::linhasLayout(dados).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")))
        Dialogs::warning(s("Não foi possível gravar o arquivo ") + pasta.filePath(nome + QStringLiteral(".ini")));
    // xmlExemplo may throw KxError. The error's text is shown as a warning and the XML file is not
    // written.
    try {
        const QString xml = ExportacaoConta::xmlExemplo(dados);
        if (!gravarLinhas(pasta.filePath(nome + QStringLiteral(".xml")), xml))
            Dialogs::warning(s("Não foi possível gravar o arquivo ") + pasta.filePath(nome + QStringLiteral(".xml")));
    } catch (const KxError &erro) {
        Dialogs::warning(QString::fromStdString(erro.what()));
    }
}
