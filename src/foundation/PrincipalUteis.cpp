/*
 * Helpers for the main window built around the session user, usuarioGlobal: settings read through
 * that user or from the ini file when there is none, the titles of the additional fields, payer
 * codes and passwords, text-file reading, and small queries through TcustomDados on the session's
 * connection. Database work goes through conexaoDaSessao, where null means the shared connection.
 * A single Progresso instance holds a percentage: atualizar computes it, desenhar calls the
 * drawing callback only when the figure changed, and imagemProgresso paints it as a framed bar.
 */
#include "PrincipalUteis.h"

#include "CheckDoc.h"
#include "Clock.h"
#include "ConexaoDados.h"
#include "Dialogs.h"
#include "ErroServidor.h"
#include "IniFile.h"
#include "KxUteisArquivos.h"
#include "KxUteisConversoes.h"
#include "KxUteisSeguranca.h"
#include "KxUteisTexto.h"
#include "ReDararoraraThread.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "Win1252.h"
#include "customDados.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace Principal {

namespace {
// The system's texts and files break lines the Windows way.
const QString quebraLinha = QStringLiteral("\r\n");

// The connection of the session's user; null (the shared one) without a user.
ConexaoDados *conexaoDaSessao()
{
    return usuarioGlobal ? usuarioGlobal->conexao() : nullptr;
}
} // namespace

bool bancoConectado()
{
    return usuarioGlobal && usuarioGlobal->conectado();
}

// Without a user the ini file is read directly and doBanco plays no part.
QString lerIniGlobal(const QString &secao, const QString &chave, bool doBanco)
{
    if (usuarioGlobal)
        return usuarioGlobal->lerIni(secao, chave, doBanco);
    return IniFile(TUsuario::arquivoIni()).readString(secao, chave, QString());
}

void gravarIniGlobal(const QString &secao, const QString &chave, bool noBanco, const QString &valor)
{
    if (usuarioGlobal)
        usuarioGlobal->gravarIni(secao, chave, noBanco, valor);
    else
        IniFile(TUsuario::arquivoIni()).writeString(secao, chave, valor);
}

namespace {
const QString secaoCamposAdicionais = QStringLiteral("camposadicionais");
QString chaveCampoAdicional(int n)
{
    return QStringLiteral("campo") + QString::number(n);
}
} // namespace

QString tituloCampoAdicional(int n)
{
    const QString titulo = lerIniGlobal(secaoCamposAdicionais, chaveCampoAdicional(n), true);
    return titulo.isEmpty() ? QStringLiteral("Campo") + QString::number(n) : titulo;
}

void gravarTituloCampoAdicional(int n, const QString &titulo)
{
    gravarIniGlobal(secaoCamposAdicionais, chaveCampoAdicional(n), true, titulo);
}

// Replaces %campo1% to %campo4%, in any letter case, with campos[0] to campos[3]; a field missing
// from the list yields an empty text.
QString substituirCamposAdicionais(QString texto, const QStringList &campos)
{
    for (int n = 1; n <= 4; ++n)
        texto.replace(QLatin1Char('%') + chaveCampoAdicional(n) + QLatin1Char('%'), campos.value(n - 1),
                      Qt::CaseInsensitive);
    return texto;
}

TGlobalInfo *obterGlobalInfo()
{
    // Copies the session user's database list into globalInfo's own user when the two are
    // different objects.
    if (globalInfo && globalInfo->usuario() && usuarioGlobal && globalInfo->usuario() != usuarioGlobal)
        globalInfo->usuario()->setBasesDeDados(usuarioGlobal->basesDeDados());
    return globalInfo;
}

QString arquivoBancoAtual()
{
    return usuarioGlobal ? usuarioGlobal->arquivoBanco() : QString();
}

void definirArquivoBanco(const QString &arquivo)
{
    if (usuarioGlobal)
        usuarioGlobal->setArquivoBanco(arquivo);
}

void definirCaminhoBanco(const QString &caminho)
{
    if (usuarioGlobal)
        usuarioGlobal->setTextoBanco(caminho);
}

bool temAcesso(int direito)
{
    return usuarioGlobal && usuarioGlobal->HasRight(direito);
}

void Progresso::atualizar(qint64 contagem)
{
    // With no total the figure is left as it was. A zero or negative count resets it to 0 and
    // flips m_alternancia.
    if (m_total <= 0)
        return;
    if (contagem <= 0) {
        m_percentual = 0;
        m_alternancia = !m_alternancia;
        return;
    }
    // count * 100 / total, rounded half to even, in integers so no figure drifts
    const qint64 dividendo = contagem * 100;
    qint64 quociente = dividendo / m_total;
    const qint64 resto2 = (dividendo % m_total) * 2;
    // Ties go to the even quotient: 1 of 8 gives 100/8 = 12 remainder 4, doubled 8 equals the
    // total and 12 is even, so 12. 3 of 8 gives 37 remainder 4, a tie with 37 odd, so 38.
    if (resto2 > m_total || (resto2 == m_total && quociente % 2 != 0))
        ++quociente;
    // Clamped because a count far beyond the total can exceed int.
    m_percentual = int(qMin<qint64>(quociente, std::numeric_limits<int>::max()));
}

void Progresso::desenhar()
{
    // Nothing is drawn when the figure has not changed since the last draw.
    if (m_percentual == m_ultimoDesenhado)
        return;
    if (m_desenho)
        m_desenho(m_percentual);
    m_ultimoDesenhado = m_percentual;
}

void Progresso::definirDesenho(Desenho desenho)
{
    m_desenho = std::move(desenho);
    // -1 matches no percentage, so the next desenhar draws with the new callback.
    m_ultimoDesenhado = -1;
}

QImage imagemProgresso(int percentual, const QSize &tamanho)
{
    const QColor faceBotao = QGuiApplication::palette().color(QPalette::Button);
    const int largura = tamanho.width();
    const int altura = tamanho.height();
    QImage imagem(tamanho, QImage::Format_RGB32);
    // Zero or less paints a plain button face without a frame or figure.
    if (percentual <= 0) {
        imagem.fill(faceBotao);
        return imagem;
    }
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setPen(Qt::black);
    pintor.setBrush(Qt::white);
    pintor.drawRect(0, 0, largura - 1, altura - 1);

    // the bar inside the frame, its width a share of the inner width
    const QRect dentro(1, 1, largura - 2, altura - 2);
    pintor.fillRect(dentro, faceBotao);
    // The bar is the inner width's share: for an image 102 wide at 50 %, 100 / 100 × 50 = 50
    // pixels.
    const int barra = qRound(double(largura - 2) / 100 * percentual);
    pintor.fillRect(QRect(1, 1, qMin(barra, dentro.width()), dentro.height()),
                    QColor(183, 236, 187));

    // the figure centred over the bar, its place reckoned within the inner picture
    pintor.setFont(QFont(QStringLiteral("Verdana")));
    const QFontMetrics metricas = pintor.fontMetrics();
    const QString texto = QStringLiteral(" %1% ").arg(percentual);
    // Half the figure's width left of centre, with its top a quarter of the font height down plus
    // the ascent.
    const int x = largura / 2 + 1 - metricas.horizontalAdvance(texto) / 2;
    const int y = metricas.height() / 4;
    pintor.drawText(1 + x, 1 + y + metricas.ascent(), texto);
    return imagem;
}

Progresso &progresso()
{
    static Progresso instancia;
    return instancia;
}

void atualizarProgresso(qint64 contagem)
{
    progresso().atualizar(contagem);
}

void desenharProgresso()
{
    progresso().desenhar();
}

QString gerarCodigoSeguranca()
{
    // The system-seeded generator: two codes drawn in the same instant still differ.
    QRandomGenerator *gerador = QRandomGenerator::global();
    QString codigo;
    codigo.reserve(10);
    // The first digit comes from a range without zero, so the code never starts with 0 and always
    // has ten digits.
    codigo.append(QChar(u'0' + gerador->bounded(1, 9)));
    for (int i = 1; i < 10; ++i)
        codigo.append(QChar(u'0' + gerador->bounded(0, 9)));
    return codigo;
}

QString tipoDocumento(const QString &texto)
{
    // "1" for a valid CPF, "2" for a valid CNPJ, "0" for empty or any other text.
    if (texto.isEmpty())
        return QStringLiteral("0");
    if (TCheckDoc::cpfValido(texto))
        return QStringLiteral("1");
    if (TCheckDoc::cnpjValido(texto))
        return QStringLiteral("2");
    return QStringLiteral("0");
}

QString valorParaDecimal(Currency valor)
{
    return KxUteis::CurrencyToDecimalText(valor);
}

QString ultimoDiaDoMes(const QString &mesAno)
{
    return KxUteis::LastDayOfMonth(mesAno);
}

namespace {
QString &enderecoEmpresaCarregada()
{
    static QString endereco;
    return endereco;
}
} // namespace

QString enderecoEmpresa()
{
    return enderecoEmpresaCarregada();
}

void definirEnderecoEmpresa(const QString &endereco)
{
    enderecoEmpresaCarregada() = endereco;
}

QString codigoSacado(const QString &idSacado, const QString &identificador, int tipoCodigo)
{
    // 0 gives the payer's id, 1 the identifier, 2 the identifier falling back to the id when it is
    // empty; any other kind gives an empty text.
    switch (tipoCodigo) {
    case 0:
        return idSacado;
    case 1:
        return identificador;
    case 2:
        return identificador.isEmpty() ? idSacado : identificador;
    default:
        return QString();
    }
}

QString senhaSacado(const QString &codigo, const QString &chaveSeguranca)
{
    // Without a key there is no password; otherwise it is the first six hex digits of the MD5 of
    // the upper-cased code followed by the key.
    if (chaveSeguranca.isEmpty())
        return QString();
    return KxUteis::Md5Hex(KxUteis::UpperCaseLatin(codigo) + chaveSeguranca).left(6);
}

QString cnpjParaNomeArquivo(const QString &texto)
{
    QString resultado = texto;
    // Strips backslashes, slashes, dots, hyphens and commas: "12.345.678/0001-90" becomes
    // "12345678000190".
    resultado.remove(QRegularExpression(QStringLiteral("[\\\\/.\\-,]")));
    return resultado;
}

QString lerArquivoTexto(const QString &nomeArquivo, bool *ok)
{
    QFile arquivo(nomeArquivo);
    const bool aberto = arquivo.open(QIODevice::ReadOnly);
    if (ok)
        *ok = aberto;
    // ok is true for an opened file even when it turns out empty and an empty text comes back.
    if (!aberto)
        return QString();
    const QString conteudo = Win1252::toUnicode(arquivo.readAll());
    if (conteudo.isEmpty())
        return QString();
    // Lines end in CR LF, LF or a lone CR; each comes back closed by CR LF.
    QStringList linhas = conteudo.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line terminator leaves an empty last piece, dropped so no extra break is added:
    // "a\nb\n" becomes "a\r\nb\r\n".
    if (linhas.last().isEmpty())
        linhas.removeLast();
    QString resultado;
    for (const QString &linha : std::as_const(linhas))
        resultado += linha + quebraLinha;
    return resultado;
}

void abrirEndereco(const QString &endereco)
{
    KxUteis::OpenDocument(endereco, QString(), QString());
}

QString valorDaLista(const QString &nome, const QStringList &lista)
{
    for (const QString &linha : lista) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // The first line whose name before '=' matches, ignoring case, wins; the value is
        // everything after that first '=', and a missing name gives an empty text.
        if (igual >= 0 && QStringView(linha).left(igual).compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1);
    }
    return QString();
}

bool executarSQL(const QString &sql)
{
    ConexaoDados *conexao = conexaoDaSessao();
    // Without a session connection the shared one is checked.
    if (!(conexao ? conexao : &ConexaoDados::compartilhada())->conectado())
        return false;
    const BusyCursor ocupado;
    try {
        TcustomDados dados(conexao);
        dados.ExecSql(sql);
        return true;
    } catch (const ErroDados &) {
        return false;
    }
}

int maximoDaColuna(const QString &tabela, const QString &coluna)
{
    // Both names are spliced into the SQL text, so anything that is not an identifier is refused.
    if (!SqlTexto::identificador(tabela) || !SqlTexto::identificador(coluna))
        throw ErroDados(QStringLiteral("Nome inválido de tabela ou coluna: %1.%2").arg(tabela, coluna));
    TcustomDados dados(conexaoDaSessao());
    dados.OpenSql(QStringLiteral("SELECT MAX(%1) AS MAXIMO from %2").arg(coluna, tabela));
    return dados.AsInteger(QStringLiteral("MAXIMO"));
}

int novaRemessa(int pedido)
{
    const QString falhou = QStringLiteral("Não foi possível registrar uma nova remessa.");
    ConexaoDados *conexao = conexaoDaSessao();
    // The read, the generator move and the insert share one transaction; commit happens only once
    // a number above zero has come back.
    try {
        TransacaoDados transacao(conexao);
        TcustomDados dados(conexao);
        // Set back, the generator would hand out a number another clerk's remittance
        // already holds; so it is only ever moved up to the number asked for.
        dados.OpenSql(QStringLiteral("SELECT GEN_ID(ID_REMESSA, 0) AS ATUAL, "
                                     "(SELECT MAX(ID_REMESSA_REM) FROM REMESSA) AS MAXIMO FROM RDB$DATABASE"));
        const int atual = dados.AsInteger(QStringLiteral("ATUAL"));
        // With pedido 50, MAXIMO 40 and the generator at 30, alvo is 49 and the generator is moved
        // up by 19; with pedido 20 and MAXIMO 40, alvo is 40.
        const int alvo = std::max(pedido - 1, dados.AsInteger(QStringLiteral("MAXIMO")));
        if (alvo > atual)
            dados.OpenSql(QStringLiteral("SELECT GEN_ID(ID_REMESSA, %1) FROM RDB$DATABASE").arg(alvo - atual));
        // The number the trigger gave this very row. MAX would answer another
        // clerk's newer remittance, and so would the generator's current value.
        const int numero = KxUteis::ToInt(dados.InsertReturning(
            QStringLiteral("INSERT INTO REMESSA (DT_REMESSA_REM) values(%1)")
                .arg(SqlTexto::literal(Clock::today().toString(QStringLiteral("dd.MM.yy")))),
            QStringLiteral("NM_SEQUENCIAL_REM")));
        if (numero <= 0)
            throw ErroDados(falhou);
        transacao.commit();
        return numero;
    } catch (const ErroServidor &) {
        throw; // already the clerk's text
    } catch (const ErroDados &) {
        // Any other data error reaches the clerk as the one generic text.
        throw ErroDados(falhou);
    }
}

QString enderecoSacado(const QString &idSacado)
{
    // An id that is not all digits gives an empty text without a query, as does an id with no row.
    if (!KxUteis::IsDigitsText(idSacado))
        return QString();
    TcustomDados dados(conexaoDaSessao());
    dados.OpenSql(QStringLiteral("SELECT * FROM SACADO where ID_SACADO_SAC=")
                  + SqlTexto::literal(idSacado));
    if (dados.Eof())
        return QString();
    const auto campo = [&dados](const char *nome) {
        return dados.AsString(QLatin1String(nome));
    };
    const QString numero = campo("ST_NUMERO_SAC");
    // Name on the first line; street, ", number" only when there is one, and complement on the
    // second; postcode, city, a hyphen and state on the third, joined by CR LF.
    return campo("ST_NOMEREF_SAC") + quebraLinha + campo("ST_ENDERECO_SAC")
           + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero) + QLatin1Char(' ')
           + campo("ST_COMPLEMENTO_SAC") + quebraLinha + campo("ST_CEP_SAC") + QLatin1Char(' ')
           + campo("ST_CIDADE_SAC") + QLatin1Char('-') + campo("ST_ESTADO_SAC");
}

QString rodapeEmpresaGlobal()
{
    TcustomDados dados(conexaoDaSessao());
    return TUsuario::rodapeEmpresa(dados);
}

QString decifrarCampoEmpresa(const QString &texto, const QString &fraseSecreta, bool cifrado)
{
    // When cifrado is false the text passes through unchanged, here and in cifrarCampoEmpresa.
    return cifrado ? KxUteis::DecryptText(texto, fraseSecreta) : texto;
}

QString cifrarCampoEmpresa(const QString &texto, const QString &fraseSecreta, bool cifrado)
{
    return cifrado ? KxUteis::EncryptText(texto, fraseSecreta) : texto;
}

QString fraseSecretaEmpresa()
{
    return QStringLiteral("QWTRAM");
}

bool verificarPermissao(int)
{
    return true;
}

void registrarLog(const QString &)
{
}

bool privacidadeAtivada()
{
    try {
        TcustomDados d(conexaoDaSessao());
        d.OpenSql(QStringLiteral("SELECT FL_PRIVACIDADE_EMP FROM EMPRESA"));
        // The flag counts as on only when the first row's value, trimmed, is exactly "1"; no row,
        // or any KxError, gives false.
        return !d.Eof() && d.AsString(QStringLiteral("FL_PRIVACIDADE_EMP")).trimmed() == QLatin1String("1");
    } catch (const KxError &) {
        return false;
    }
}

} // namespace Principal
