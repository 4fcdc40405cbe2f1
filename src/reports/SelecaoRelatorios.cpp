/*
 * Parses the selection script by regular expression, keeping the current company's blocks as Bloco
 * values and every other company's block as raw text that montarScript appends back unchanged.
 * Parameter text is normalised to one "name=value;" line, and the "*" explicit entries are
 * stripped before a selection is stored per user. executarCodigo turns the text into a name=value
 * list for the builder and then appends the note. linhasParametros pairs a code's declarations
 * with the current values to build the display rows.
 */
#include "SelecaoRelatorios.h"

#include "Clock.h"
#include "KxRelatorio.h"
#include "KxUteisHex.h"
#include "KxUteisListas.h"
#include "ReDararoraraThread.h"

#include <QLocale>
#include <QRegularExpression>

namespace SelecaoRelatorios {

namespace {

const QString Secao = QStringLiteral("RelatoriosXML");

// The lazy body with DotMatchesEverythingOption ends each block at its own first "\n[]". Blocks
// written by escreverBloco end in "\r\n[]", so the captured body keeps a leading "\r\n" and a
// trailing "\r", which juntarParametros later removes by trimming.
const QRegularExpression &reBloco()
{
    static const QRegularExpression re(QStringLiteral("\\[([0-9]{5})([0-9]{3}[a-zA-Z]{0,1})\\](.*?)\\n\\[\\]"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// The comparison ignores case, and the "=" in the prefix stops "Conta" from matching "Conta_Fim=".
// A missing name and an empty value both give an empty string.
QString valorDe(const QStringList &linhas, const QString &nome)
{
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString &l : linhas)
        if (l.startsWith(prefixo, Qt::CaseInsensitive))
            return l.mid(prefixo.size());
    return QString();
}

} // namespace

// Text outside any block is dropped. With idEmpresa 12, "[00012001a]\r\nA=1\r\nB=2\r\n[]" becomes
// code "001a" with parameters "A=1;B=2;". A block of company 7 is kept whole, with "\r\n" added
// after it.
Script lerScript(const QString &texto, int idEmpresa)
{
    Script script;
    auto it = reBloco().globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(1).toInt() == idEmpresa)
            script.blocos.append({idEmpresa, m.captured(2), juntarParametros(m.captured(3).split(QLatin1Char('\n')))});
        else
            script.outrasEmpresas += m.captured(0) + QStringLiteral("\r\n");
    }
    return script;
}

// The id is zero-padded to five digits (12 gives "00012"), as reBloco requires. The parameters go
// on one line, and lerScript splits them on ";" again, so they read back unchanged.
QString escreverBloco(const Bloco &bloco)
{
    return QStringLiteral("[%1%2]\r\n%3\r\n[]\r\n")
        .arg(bloco.idEmpresa, 5, 10, QLatin1Char('0'))
        .arg(bloco.codigo, bloco.parametros);
}

QString montarScript(const Script &script)
{
    QString texto;
    for (const Bloco &b : script.blocos)
        texto += escreverBloco(b);
    return texto + script.outrasEmpresas;
}

// Each "*" is removed together with everything up to its ";": "A=1;*B=x;C=2;" becomes "A=1;C=2;".
QString semValoresExplicitos(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("\\*[^;]*;"));
    return QString(texto).remove(re);
}

// Lines are also split on ";" and empty pieces are dropped, so text that is already joined passes
// through unchanged and never gets ";;".
QString juntarParametros(const QStringList &linhas)
{
    QString texto;
    for (const QString &l : linhas) {
        for (const QString &par : l.split(QLatin1Char(';'))) {
            QString p = par;
            while (!p.isEmpty() && p.at(0).isSpace())
                p.remove(0, 1);
            p = p.trimmed();
            if (!p.isEmpty())
                texto += p + QLatin1Char(';');
        }
    }
    return texto;
}

QString carregarSelecao(TUsuario &usuario, const QString &nome)
{
    return KxUteis::UnescapeTokens(usuario.lerIni(Secao, nome));
}

void salvarSelecao(TUsuario &usuario, const QString &nome, const QString &script)
{
    usuario.gravarIni(Secao, nome, true, KxUteis::EscapeTokens(semValoresExplicitos(script)));
}

QDate referenciaDoMes(const QString &mes)
{
    // A month such as 13 fits the pattern but gives an invalid QDate, so Clock::today() is
    // returned, the same as for any text that does not match.
    static const QRegularExpression re(QStringLiteral("^\\s*([0-9]{1,2})/([0-9]{4})\\s*$"));
    const auto m = re.match(mes);
    const QDate d = m.hasMatch() ? QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1) : QDate();
    return d.isValid() ? d : Clock::today();
}

QString moverMes(const QString &mes, int delta)
{
    return referenciaDoMes(mes).addMonths(delta).toString(QStringLiteral("MM/yyyy"));
}

void executarCodigo(TKxRelatorio &rel, const QString &codigo, const QString &parametros,
                    const QDate &referencia, TGenericoGlobalInfo *sessao)
{
    // Explicit entries lose their "*" and reach the builder under their plain names, in text
    // order: "A=1\r\n*B=x;" becomes "A=1;B=x;" and then the list ["A=1", "B=x"].
    QString texto = parametros;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(";")).remove(QLatin1Char('*'));
    // The name ends at the first "=" and the value at the next ";" or at the end, so "A=x=y;"
    // gives name "A" and value "x=y".
    static const QRegularExpression re(QStringLiteral("(.*?)=(.*?)(;|$)"));
    QStringList lista;
    auto it = re.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength(0) == 0)
            break;
        lista << m.captured(1) + QLatin1Char('=') + m.captured(2);
    }
    rel.ExecutarRelatorio(codigo, lista, referencia, sessao);

    // This runs after the "*" removal, so whichever comes first, a plain or an explicit
    // Inserir_nota, is the one used.
    const QString nota = valorDe(lista, QStringLiteral("Inserir_nota")).trimmed();
    if (nota.isEmpty())
        return;
    const QString plano = KxUteis::HexRtfToText(KxUteis::UnescapeTokens(nota));
    QStringList linhasNota = plano.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    if (!linhasNota.isEmpty() && linhasNota.last().isEmpty())
        linhasNota.removeLast(); // the break that closes the last paragraph
    // Each note line becomes three rows: an empty "vazia" row, a "texto" row whose three columns
    // of widths 1, 4 and 1 carry the line in the middle one, and another empty row. autoAjuste is
    // reset so that later rows do not inherit it.
    for (const QString &l : std::as_const(linhasNota)) {
        rel.linha.estilo = QStringLiteral("vazia");
        rel.LinhaAdd();
        rel.linha.estilo = QStringLiteral("texto");
        rel.linha.autoAjuste = true;
        const int larguras[] = {1, 4, 1};
        for (int i = 0; i < 3; ++i) {
            rel.coluna.setTxt(i == 1 ? l : QString());
            rel.coluna.largura = larguras[i];
            rel.ColunaAdd();
        }
        rel.LinhaAdd();
        rel.linha.autoAjuste = false;
        rel.linha.estilo = QStringLiteral("vazia");
        rel.LinhaAdd();
    }
}

QList<LinhaParametro> linhasParametros(const QString &codigo, const QStringList &atuais,
                                       QStringList *invalidos)
{
    QList<LinhaParametro> linhas;
    const auto declaracoes = TKxRelatorio::Parametros(codigo);
    if (!declaracoes)
        return linhas;
    const QLocale ptBr(QLocale::Portuguese, QLocale::Brazil);
    for (const QString &decl : *declaracoes) {
        // A declaration reads "Nome=Tipo,option,...", and only the type is trimmed. A declaration
        // without "=" is skipped without an error.
        const qsizetype igual = decl.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString nome = decl.left(igual);
        const QStringList opcoes = decl.mid(igual + 1).split(QLatin1Char(','));
        const QString tipo = opcoes.value(0).trimmed();
        const QString valor = valorDe(atuais, nome);
        const QString explicito = valorDe(atuais, QLatin1Char('*') + nome);
        LinhaParametro p;
        p.chave = nome;
        p.nome = QLatin1Char(' ') + QString(nome).replace(QLatin1Char('_'), QLatin1Char(' '));
        p.espec = decl;
        p.tipo = tipo;
        p.valorInteiro = valor;
        // The type word is its own default: "Mostrar=Não" with no current value gives "Não".
        if (tipo == QLatin1String("Sim") || tipo == QStringLiteral("Não")) {
            p.tipo = QStringLiteral("Boolean");
            p.valorInteiro = valor.isEmpty() ? tipo : valor;
            p.valor = p.valorInteiro;
        } else if (tipo == QLatin1String("Periodo")) {
            const QString ini = valorDe(atuais, QLatin1Char('*') + nome + QStringLiteral("_Inicio"));
            const QString fim = valorDe(atuais, QLatin1Char('*') + nome + QStringLiteral("_Fim"));
            p.valor = !ini.isEmpty() && !fim.isEmpty() ? QStringLiteral("Entre ") + ini + QStringLiteral(" e ") + fim
                                                       : QStringLiteral("Utilizar Padrão");
        } else if (tipo == QLatin1String("Data")) {
            p.valor = explicito.isEmpty() ? QStringLiteral("Utilizar Padrão") : explicito;
        } else if (tipo == QStringLiteral("Mês")) {
            const QDate d = QDate::fromString(explicito, QStringLiteral("dd/MM/yyyy"));
            p.valor = d.isValid() ? ptBr.standaloneMonthName(d.month()) + QLatin1Char('/') + QString::number(d.year())
                                  : QStringLiteral("Utilizar Padrão");
        } else if (tipo == QLatin1String("Ano")) {
            p.valor = explicito.isEmpty() ? QStringLiteral("Utilizar Padrão") : explicito;
        } else if (tipo == QLatin1String("Texto")) {
            p.valor = KxUteis::EscapeTokens(valor);
        } else if (tipo == QLatin1String("String")) {
            if (valor.isEmpty())
                p.valorInteiro = opcoes.value(1);
            p.valor = KxUteis::EscapeTokens(p.valorInteiro);
        } else if (tipo == QLatin1String("Inteiro")) {
            // For "Dias=Inteiro,dias,30" with no current value, valorInteiro is "30" and the row
            // shows "30 dias".
            if (valor.isEmpty())
                p.valorInteiro = opcoes.size() >= 3 ? opcoes.at(2) : QStringLiteral("0");
            p.valor = (p.valorInteiro + QLatin1Char(' ') + opcoes.value(1).trimmed()).trimmed();
        } else if (tipo == QLatin1String("Combo")) {
            if (valor.isEmpty())
                p.valorInteiro = QStringLiteral("0");
            // The value is an index into the options that follow the type: "Ordem=Combo,A,B" with
            // value 1 shows "B". An index outside the options shows an empty text.
            p.valor = opcoes.value(p.valorInteiro.toInt() + 1);
        } else if (tipo == QLatin1String("ComboTexto")) {
            if (valor.isEmpty())
                p.valorInteiro = opcoes.value(1);
            p.valor = p.valorInteiro;
        } else if (tipo == QLatin1String("ContaBancaria") || tipo == QLatin1String("MarcarContaBancaria")) {
            p.tipo = QStringLiteral("ContaBancaria");
            p.valor = valor.isEmpty() || valor == QLatin1String("-1") ? QStringLiteral("Todas as contas.") : valor;
        } else if (tipo == QLatin1String("TipoOcorrencia")) {
            const QString desc = valorDe(atuais, nome + QStringLiteral("_NOME"));
            p.valor = desc.isEmpty() ? QStringLiteral("Todos os Tipos") : desc;
        } else if (tipo == QLatin1String("Sacados") || tipo == QLatin1String("Acordos")
                   || tipo == QLatin1String("Planilhas") || tipo == QLatin1String("CamposAdicionais")
                   || tipo == QLatin1String("Produtos")) {
            // tipos and vazios are parallel lists: a type's position in tipos picks its text in
            // vazios, so both lists must keep the same order.
            static const QStringList tipos = {QStringLiteral("Sacados"), QStringLiteral("Acordos"),
                                              QStringLiteral("Planilhas"), QStringLiteral("CamposAdicionais"),
                                              QStringLiteral("Produtos")};
            static const QStringList vazios = {QStringLiteral("Todos os sacados"), QStringLiteral("Todos os Acordos"),
                                               QStringLiteral("Selecione uma ou mais planilhas"),
                                               QStringLiteral("Selecione um ou mais campos adicionais"),
                                               QStringLiteral("Todos Produtos\\Serviços")};
            p.valor = valor.isEmpty() ? vazios.at(tipos.indexOf(tipo)) : QStringLiteral("Clique para ver a seleção.");
        } else if (tipo == QLatin1String("Rateio")) {
            p.valor = valor.isEmpty() ? QStringLiteral("Todos os rateios.") : valor;
        } else if (tipo == QLatin1String("Modelos")) {
            p.valor = valor;
        } else {
            if (invalidos)
                *invalidos << nome + QStringLiteral("(") + tipo + QStringLiteral(") não é uma configuração válida.");
            continue;
        }
        linhas.append(p);
    }
    return linhas;
}

} // namespace SelecaoRelatorios
