// The runner of TKxRelatorio: report codes to report classes, and the parameters a
// caller left out filled from the class's declarations.

#include "KxRelatorio.h"

#include "Clock.h"
#include "Conversion.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisArquivos.h"
#include "KxUteisConversoes.h"
#include "KxUteisListas.h"
#include "KxUteisSeguranca.h"

#include <QRegularExpression>

namespace {

// DataZero is the date used for "no date" defaults and is the reference date of
// ExecutarParaArquivo.
const QDate DataZero(1899, 12, 30);
// This suffix names a declaration's companion value: "Mes" has its default choice in "Mes_Padrão".
const QString Padrao = QStringLiteral("_Padrão");

QString textoData(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QByteArray nomeClasse(const QString &codigo)
{
    // The first three characters name the class: "101A" gives "TR101".
    return "TR" + codigo.left(3).toLatin1();
}

QString letra(const QString &codigo)
{
    // Characters 3 and 4 are the variant: "101A" gives "A".
    return codigo.mid(3, 2);
}

// The resolved list as name=value lines; names compare without regard to case and
// the first line of a name wins, as a string list's values do.
class ListaValores
{
public:
    QStringList linhas;

    // This is a linear search for "name=" that ignores case. The "=" must follow, so "Data" does
    // not match a line "DataFim=...".
    qsizetype indice(const QString &nome) const
    {
        const QString prefixo = nome + QLatin1Char('=');
        for (qsizetype i = 0; i < linhas.size(); ++i)
            if (linhas.at(i).startsWith(prefixo, Qt::CaseInsensitive))
                return i;
        return -1;
    }
    QString valor(const QString &nome) const
    {
        const qsizetype i = indice(nome);
        return i < 0 ? QString() : linhas.at(i).mid(nome.size() + 1);
    }
    // The first matching line is replaced in place, which keeps the order; otherwise the pair is
    // appended.
    void definir(const QString &nome, const QString &valor)
    {
        const qsizetype i = indice(nome);
        if (i < 0)
            linhas << nome + QLatin1Char('=') + valor;
        else
            linhas[i] = nome + QLatin1Char('=') + valor;
    }
};

struct Declaracao
{
    QString nome;
    QStringList itens; // the type word, then the options
    QString tipo() const { return itens.value(0); }
};

// "Qtd=Inteiro,1,10" gives the items Inteiro, 1, 10. A line without "=" has no type, and all its
// defaults are empty.
Declaracao declaracao(const QString &linha)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        return {linha, {}};
    return {linha.left(igual), linha.mid(igual + 1).split(QLatin1Char(','))};
}

// These are the defaults by type. ComboTexto takes its first option and Combo takes index "0". Sim
// and Não take the type word itself. Inteiro takes item 2, so "Qtd=Inteiro,1,10" gives "10" and
// "Qtd=Inteiro" gives "0". Unknown types give "", and then nothing is written.
QString padraoPrimeiraPassagem(const Declaracao &d)
{
    const QString tipo = d.tipo();
    if (tipo == QLatin1String("ComboTexto"))
        return d.itens.value(1);
    if (tipo == QLatin1String("Combo"))
        return QStringLiteral("0");
    if (tipo == QLatin1String("Sim") || tipo == QStringLiteral("Não"))
        return tipo;
    if (tipo == QLatin1String("Inteiro"))
        return d.itens.size() < 3 ? QStringLiteral("0") : d.itens.at(2);
    if (tipo == QLatin1String("ContaBancaria") || tipo == QLatin1String("MarcarContaBancaria"))
        return QStringLiteral("-1");
    return QString();
}

// The company's month-closing date, or the date 0 when none is set.
QString dataFechamento()
{
    // The last "Conf=" line wins because the loop overwrites valor. An empty or unreadable value
    // falls back to DataZero.
    TEmpresa empresa;
    TKxParams p = empresa.lerConfiguracaoGp(nullptr);
    p.SetParam(QStringLiteral("ST_NOME_CONF"), QStringLiteral("fecharmes.anterior.a"));
    QString valor;
    for (const QString &l : empresa.lerConfiguracao(p.CheckParams()))
        if (l.startsWith(QLatin1String("Conf=")))
            valor = l.mid(5).trimmed();
    const std::optional<QDate> data = Conversion::readDate(valor);
    return textoData(data ? *data : DataZero);
}

QString padraoData(const QString &escolha, const QDate &referencia)
{
    if (escolha == QLatin1String("Hoje"))
        return textoData(Clock::today());
    if (escolha == QStringLiteral("Inicio Mês"))
        return textoData(TEmpresa::primeiroDiaMes(referencia));
    if (escolha == QStringLiteral("Fim Mês"))
        return textoData(TEmpresa::ultimoDiaMes(referencia).date());
    if (escolha == QLatin1String("Fechamento"))
        return dataFechamento();
    // An empty or unknown choice gives DataZero.
    return textoData(DataZero);
}

// This pass runs after all first-pass defaults. For Periodo, Mês and Ano the companion is a month
// or year offset from referencia; for Data it is a choice word. With no companion, the date types
// fall back to DataZero.
void segundaPassagem(const Declaracao &d, ListaValores &lista, const QDate &referencia)
{
    const QString tipo = d.tipo();
    const QString companheiro = lista.valor(d.nome + Padrao);
    const bool temPadrao = !companheiro.isEmpty();
    const int n = KxUteis::ToInt(companheiro);
    if (tipo == QLatin1String("Periodo")) {
        const QString inicio = d.nome + QStringLiteral("_Inicio");
        const QString fim = d.nome + QStringLiteral("_Fim");
        // A companion of "-1" makes the period the whole month before the reference month.
        const QDate mes = referencia.addMonths(n);
        // _Inicio and _Fim are filled independently, each only when it is empty.
        if (lista.valor(inicio).isEmpty())
            lista.definir(inicio, textoData(temPadrao ? TEmpresa::primeiroDiaMes(mes) : DataZero));
        if (lista.valor(fim).isEmpty())
            lista.definir(fim, textoData(temPadrao ? TEmpresa::ultimoDiaMes(mes).date() : DataZero));
        return;
    }
    // For the other types, a value the caller gave is kept.
    if (!lista.valor(d.nome).isEmpty())
        return;
    if (tipo == QStringLiteral("Mês"))
        lista.definir(d.nome, textoData(temPadrao ? referencia.addMonths(n) : DataZero));
    else if (tipo == QLatin1String("Ano"))
        lista.definir(d.nome, QString::number(temPadrao ? referencia.addYears(n).year() : DataZero.year()));
    else if (tipo == QLatin1String("Data"))
        lista.definir(d.nome, padraoData(companheiro, referencia));
}

} // namespace

std::optional<QStringList> TKxRelatorio::Parametros(const QString &codigo)
{
    const KxRelatorioRegistro::ClasseRelatorio *classe =
        KxRelatorioRegistro::ProcurarClasse(nomeClasse(codigo));
    if (!classe)
        return std::nullopt;
    // A fresh instance is created only to ask for its declarations. "Inserir_nota=Texto" is
    // appended only when the class gives a list.
    std::optional<QStringList> lista = classe->criar()->parametros(letra(codigo));
    if (lista)
        lista->append(QStringLiteral("Inserir_nota=Texto"));
    return lista;
}

QStringList TKxRelatorio::ResolverParametros(const QString &codigo, const QString &parametros,
                                             const QDate &referencia)
{
    QString texto = parametros;
    // CRLF becomes ";" so the line-joined text from ExecutarRelatorio parses like AddById's text.
    // Every "*" is removed.
    texto.replace(QLatin1String("\r\n"), QLatin1String(";"));
    texto.remove(QLatin1Char('*'));

    ListaValores lista;
    // The pattern matches lazily up to ";" or the end: "a=1;b=2" gives a=1 and b=2. A value cannot
    // contain ";". Empty names are dropped, and for a repeated name the first pair wins through
    // ListaValores.
    static const QRegularExpression par(QStringLiteral("(.*?)=(.*?)(;|$)"),
                                        QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatchIterator it = par.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString nome = m.captured(1).trimmed();
        if (!nome.isEmpty())
            lista.linhas << nome + QLatin1Char('=') + m.captured(2).trimmed();
    }

    const std::optional<QStringList> declaradas = Parametros(codigo);
    // An unknown class, or one with no declarations, gives an empty list even when pairs were
    // given.
    if (!declaradas)
        return {};
    QList<Declaracao> declaracoes;
    for (const QString &linha : *declaradas)
        declaracoes << declaracao(linha);

    for (const Declaracao &d : std::as_const(declaracoes)) {
        if (lista.valor(d.nome).isEmpty()) {
            const QString padrao = padraoPrimeiraPassagem(d);
            if (!padrao.isEmpty())
                lista.definir(d.nome, padrao);
        }
        // indice is checked rather than valor, so an explicitly empty Texto value is also
        // unescaped.
        if (d.tipo() == QLatin1String("Texto") && lista.indice(d.nome) >= 0)
            lista.definir(d.nome, KxUteis::UnescapeTokens(lista.valor(d.nome)));
    }
    // A separate pass lets the dates see every first-pass value, including companions defaulted
    // there.
    for (const Declaracao &d : std::as_const(declaracoes))
        segundaPassagem(d, lista, referencia);
    return lista.linhas;
}

void TKxRelatorio::ExecutarRelatorio(const QString &codigo, const QStringList &parametros,
                                     const QDate &referencia, TGenericoGlobalInfo *sessao)
{
    QString texto;
    // The parameters are joined with CRLF, which ResolverParametros turns back into ";".
    for (const QString &p : parametros)
        texto += p + QStringLiteral("\r\n");
    const QStringList resolvidos = ResolverParametros(codigo, texto, referencia);

    const KxRelatorioRegistro::ClasseRelatorio *classe =
        KxRelatorioRegistro::ProcurarClasse(nomeClasse(codigo));
    if (!classe)
        return;
    const std::unique_ptr<TKxClasseRelatorio> instancia = classe->criar();
    const QByteArray variante = letra(codigo).toLatin1();
    // The session form is tried first. When neither name is published, nothing is written.
    const KxRelatorioRegistro::Variante *executar = classe->operacao("TS_Execute" + variante);
    if (!executar)
        executar = classe->operacao("Execute" + variante);
    if (executar)
        (*executar)(*instancia, sessao, *this, resolvidos);
}

void TKxRelatorio::AddById(const QString &codigo, const QString &parametros,
                           const QDate &referencia, TGenericoGlobalInfo *sessao)
{
    // The text is split on ";" here and rejoined downstream, so ";" cannot appear inside a value.
    ExecutarRelatorio(codigo, parametros.split(QLatin1Char(';')), referencia, sessao);
}

void TKxRelatorio::ExecutarParaArquivo(const QString &codigo, const QString &parametros,
                                       QString &md5, const QString &destino,
                                       TGenericoGlobalInfo *sessao)
{
    // The reference is DataZero, so month and year offsets count from that date.
    AddById(codigo, parametros, DataZero, sessao);
    Fechar();
    // The document's own digest is used; only when it is empty is the closed file hashed. The copy
    // is made before Fim.
    md5 = digestoDocumento();
    if (md5.isEmpty())
        md5 = KxUteis::Md5File(arquivo());
    if (!destino.isEmpty())
        KxUteis::CopyFileNoOverwrite(arquivo(), destino);
    Fim();
}
