#include "KxApiObjetos.h"

#include "CobrancaClass.h"
#include "ContaBancoClass.h"
#include "EmpresaClass.h"
#include "KxBDados.h"
#include "KxUteisConversoes.h"
#include "OperacaoDominio.h"
#include "SacadoClass.h"

#include "ReDararoraraThread.h"

#include <mutex>
#include <optional>

namespace {

QHash<QString, ClassesScript::Fabrica> &fabricas()
{
    static QHash<QString, ClassesScript::Fabrica> tabela;
    return tabela;
}

// A domain class reached by its operation pairs.
template<class T>
class ObjetoDominio : public ObjetoScript
{
public:
    explicit ObjetoDominio(ConexaoDados *conexao) : m_objeto(std::make_unique<T>(conexao)) {}

    // padroes: what a parameter the plug-in leaves empty means here.
    ObjetoDominio &com(const QString &nome, TKxParams (T::*declarar)(TDadosSeguranca *),
                       QStringList (T::*executar)(const TKxParams &),
                       const QList<std::pair<QString, QString>> &padroes = {})
    {
        T *objeto = m_objeto.get();
        par(nome, {[objeto, declarar](TDadosSeguranca *u) { return (objeto->*declarar)(u); },
                   [objeto, executar, padroes](const TKxParams &p) {
                       if (padroes.isEmpty())
                           return (objeto->*executar)(p);
                       TKxParams ajustados = p;
                       for (const auto &[parametro, valor] : padroes)
                           if (ajustados.GetParam(parametro).trimmed().isEmpty())
                               ajustados.SetParam(parametro, valor);
                       return (objeto->*executar)(ajustados);
                   }});
        return *this;
    }

private:
    std::unique_ptr<T> m_objeto;
};

// The classes every plug-in may create; registered once, before the first lookup.
void registrarClassesDoPrograma()
{
    using ClassesScript::registrar;
    registrar(QStringLiteral("TBizRelatorio"),
              [](ConexaoDados *) { return std::make_unique<TBizRelatorio>(); });
    // Plain cursors: only the cursor verbs.
    registrar(QStringLiteral("Tdados"),
              [](ConexaoDados *) { return std::make_unique<ObjetoScript>(); });
    registrar(QStringLiteral("TcustomDados"),
              [](ConexaoDados *) { return std::make_unique<ObjetoScript>(); });
    registrar(QStringLiteral("TSacado"), [](ConexaoDados *c) {
        auto o = std::make_unique<ObjetoDominio<TSacado>>(c);
        o->com(QStringLiteral("lerSacado"), &TSacado::lerSacadoGp, &TSacado::lerSacado)
            .com(QStringLiteral("gravarSacado"), &TSacado::gravarSacadoGp, &TSacado::gravarSacado)
            .com(QStringLiteral("desativarSacado"), &TSacado::desativarSacadoGp, &TSacado::desativarSacado)
            .com(QStringLiteral("gravarGrupo"), &TSacado::gravarGrupoGp, &TSacado::gravarGrupo)
            .com(QStringLiteral("listarInadimplentes"), &TSacado::listarInadimplentesGp,
                 &TSacado::listarInadimplentes)
            .com(QStringLiteral("listarOcorrencias"), &TSacado::listarOcorrenciasGp,
                 &TSacado::listarOcorrencias)
            .com(QStringLiteral("gravarOcorrencia"), &TSacado::gravarOcorrenciaGp,
                 &TSacado::gravarOcorrencia);
        return o;
    });
    registrar(QStringLiteral("TCobranca"), [](ConexaoDados *c) {
        auto o = std::make_unique<ObjetoDominio<TCobranca>>(c);
        o->com(QStringLiteral("listarCobrancas"), &TCobranca::listarCobrancasGp, &TCobranca::listarCobrancas)
            .com(QStringLiteral("gerarBoleto"), &TCobranca::gerarBoletoGp, &TCobranca::gerarBoleto)
            // A plug-in settles outside the bank: the stored charge, not the plug-in's
            // copy of its remittance status, decides whether the bank must hear of it,
            // unless the plug-in says BAIXA_REMESSA "0" (the bank's own settlement).
            .com(QStringLiteral("liquidarCobranca"), &TCobranca::liquidarCobrancaGp,
                 &TCobranca::liquidarCobranca, {{QStringLiteral("BAIXA_REMESSA"), QStringLiteral("1")}})
            .com(QStringLiteral("listarCobrancasPendentes"), &TCobranca::listarCobrancasPendentesGp,
                 &TCobranca::listarCobrancasPendentes);
        return o;
    });
    registrar(QStringLiteral("TEmpresa"), [](ConexaoDados *c) {
        auto o = std::make_unique<ObjetoDominio<TEmpresa>>(c);
        o->com(QStringLiteral("carregarDadosEmpresa"), &TEmpresa::carregarDadosEmpresaGp,
               &TEmpresa::carregarDadosEmpresa)
            .com(QStringLiteral("carregarEmpresaPorId"), &TEmpresa::carregarEmpresaPorIdGp,
                 &TEmpresa::carregarEmpresaPorId);
        return o;
    });
    registrar(QStringLiteral("TContaBanco"), [](ConexaoDados *c) {
        auto o = std::make_unique<ObjetoDominio<TContaBanco>>(c);
        o->com(QStringLiteral("listarContas"), &TContaBanco::listarContasGp, &TContaBanco::listarContas);
        return o;
    });
}

void garantirRegistro()
{
    static std::once_flag feito;
    std::call_once(feito, registrarClassesDoPrograma);
}

// Opens "SELECT * FROM <tabela>", or its one row of that id, on the set's data object.
QStringList listarPorId(const TKxParams &params, const QString &tabela, const QString &coluna)
{
    QString sql = QStringLiteral("SELECT * FROM ") + tabela + QLatin1Char(' ');
    const QString id = params.GetParam(coluna);
    if (!id.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + coluna + QStringLiteral(" =") + OperacaoDominio::chaveInteira(id);
    params.owner()->OpenSql(sql);
    return TKxParams::ReturnResult(-1);
}

} // namespace

QString textoDeLinhas(const QStringList &linhas)
{
    QString texto;
    for (const QString &linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    return texto;
}

void ClassesScript::registrar(const QString &classe, Fabrica fabrica)
{
    fabricas().insert(classe.trimmed().toLower(), std::move(fabrica));
}

std::unique_ptr<ObjetoScript> ClassesScript::criar(const QString &classe, ConexaoDados *conexao)
{
    garantirRegistro();
    const auto fabrica = fabricas().value(classe.trimmed().toLower());
    return fabrica ? fabrica(conexao) : nullptr;
}

// TBizRelatorio -------------------------------------------------------------------

TBizRelatorio::TBizRelatorio()
{
    par(QStringLiteral("listarLayouts"),
        {[this](TDadosSeguranca *u) { return listarLayoutsGp(u); },
         [this](const TKxParams &p) { return listarLayouts(p); }});
    par(QStringLiteral("listarRelatoriosPer"),
        {[this](TDadosSeguranca *u) { return listarRelatoriosPerGp(u); },
         [this](const TKxParams &p) { return listarRelatoriosPer(p); }});
}

TKxParams TBizRelatorio::listarLayoutsGp(TDadosSeguranca *usuario)
{
    return TKxParams(nullptr, QStringLiteral("ID_LAYOUTEXPORTACAO_LAE"), usuario);
}

QStringList TBizRelatorio::listarLayouts(const TKxParams &params)
{
    return listarPorId(params, QStringLiteral("LAYOUT_EXPORTACAO"), QStringLiteral("ID_LAYOUTEXPORTACAO_LAE"));
}

TKxParams TBizRelatorio::listarRelatoriosPerGp(TDadosSeguranca *usuario)
{
    return TKxParams(nullptr, QStringLiteral("ID_RELATORIOCONF_REL"), usuario);
}

QStringList TBizRelatorio::listarRelatoriosPer(const TKxParams &params)
{
    return listarPorId(params, QStringLiteral("RELATORIO_CONF"), QStringLiteral("ID_RELATORIOCONF_REL"));
}

// TFakeClass ----------------------------------------------------------------------

TFakeClass::TFakeClass(const QString &nome, const QString &classe, std::unique_ptr<ObjetoScript> alvo,
                       std::unique_ptr<TKxBDados> cursor)
    : m_alvo(std::move(alvo)), m_classe(classe), m_nome(nome.toLower()), m_cursor(std::move(cursor))
{
}

TFakeClass::~TFakeClass() = default;

QString TFakeClass::executar(const QString &verbo, const QString &argumentos)
{
    // Making and freeing the instance is the API's work: nothing more to run.
    if (verbo.compare(QLatin1String("create"), Qt::CaseInsensitive) == 0
        || verbo.compare(QLatin1String("free"), Qt::CaseInsensitive) == 0)
        return QString();
    TKxBDados *c = m_cursor.get();
    if (c) {
        const QString v = verbo.toLower();
        if (v == QLatin1String("recordcount"))
            return QString::number(c->RecordCount());
        if (v == QLatin1String("nomecampo"))
            return c->FieldName(KxUteis::ToInt(argumentos));
        if (v == QLatin1String("tipocampo")) {
            QString tipo;
            c->FieldTypeName(KxUteis::ToInt(argumentos), tipo);
            return tipo;
        }
        if (v == QLatin1String("countcampos"))
            return QString::number(c->FieldCount());
        if (v == QLatin1String("tamanhocampo"))
            return QString::number(c->FieldSize(KxUteis::ToInt(argumentos)));
        if (v == QLatin1String("asstring"))
            return c->AsString(argumentos);
        if (v == QLatin1String("open")) {
            c->OpenSql(argumentos, 2);
            return QString();
        }
        if (v == QLatin1String("exe")) {
            c->ExecSql(argumentos, 2);
            return QString();
        }
        if (v == QLatin1String("next")) {
            c->Next();
            return QString();
        }
        if (v == QLatin1String("eof"))
            return c->Eof() ? QStringLiteral("1") : QStringLiteral("0");
        if (v == QLatin1String("first")) {
            c->First();
            return QString();
        }
    }
    return executarPar(verbo, argumentos);
}

QString TFakeClass::executarPar(const QString &verbo, const QString &argumentos)
{
    const auto par = m_alvo->pares().constFind(verbo.toLower());
    if (par == m_alvo->pares().constEnd() || !par->declarar)
        return QStringLiteral("KxAPI ERROR: função ") + verbo + QStringLiteral("Gp não encontrada.");

    std::optional<TKxParams> params;
    try {
        params.emplace(par->declarar(globalInfo ? globalInfo->usuario() : nullptr));
    } catch (const std::exception &) {
        throw KxError(QStringLiteral("Erro ao carregar parametros da função ") + verbo);
    }
    const QStringList valores = argumentos.split(QLatin1Char(','));
    QString nomes;
    for (int i = 0; i < params->Count(); ++i) {
        params->SetParam(params->ItemName(i), valores.value(i));
        nomes += params->ItemName(i) + QLatin1Char(';');
    }
    if (argumentos.trimmed() == QLatin1String("gp"))
        return nomes;
    if (!par->executar)
        return QStringLiteral("KxAPI ERROR: função ") + verbo + QStringLiteral(" não encontrada.");
    params->setOwner(m_cursor.get());
    return textoDeLinhas(par->executar(params->CheckParams()));
}
