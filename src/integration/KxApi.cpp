#include "KxApi.h"

#include "Clock.h"
#include "Dialogs.h"
#include "KxApiObjetos.h"
#include "KxBDados.h"
#include "KxRelatorio.h"
#include "KxUteisConversoes.h"
#include "KxXMLUteis.h"
#include "KxUteisTexto.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "customDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The index error of a list, as the user sees it.
[[noreturn]] void indiceInvalido(int id)
{
    throw KxError(QStringLiteral("Índice fora da lista (%1).").arg(id));
}

} // namespace

TKxApiClass::TKxApiClass(const QString &arquivoDebug)
    : m_arquivoDebug(arquivoDebug.isEmpty() ? TcustomDados::pastaDebug() + QStringLiteral("debug-api.txt")
                                            : arquivoDebug)
{
    m_registrando = QFileInfo::exists(m_arquivoDebug);
    publicarGenericas();
    publicarRelatorio();
    publicarCursores();
}

TKxApiClass::~TKxApiClass()
{
    // A plug-in that forgot sqlLeaveLock must not keep every other thread out.
    for (; m_travas > 0; --m_travas)
        secaoCriticaDados.unlock();
}

void TKxApiClass::publicar(const QString &nome, Acao acao)
{
    m_acoes.insert(nome.toLower(), std::move(acao));
}

QString TKxApiClass::param(const QString &nome) const
{
    for (const QString &item : m_parametros) {
        const qsizetype igual = item.indexOf(QLatin1Char('='));
        const QString nomeItem = igual < 0 ? item : item.left(igual);
        if (nomeItem.compare(nome, Qt::CaseInsensitive) == 0)
            return igual < 0 ? QString() : item.mid(igual + 1);
    }
    return QString();
}

int TKxApiClass::paramInt(const QString &nome) const
{
    return KxUteis::ToInt(param(nome));
}

bool TKxApiClass::paramBool(const QString &nome) const
{
    return KxUteis::ToBool(param(nome));
}

bool TKxApiClass::temAcao(const QString &acao) const
{
    return m_acoes.contains(acao.left(255).toLower());
}

TGlobalInfo *TKxApiClass::sessaoAtual() const
{
    return globalInfo;
}

QString TKxApiClass::ExecuteAction(const QString &acao, const QString &parametros)
{
    m_parametros = parametros.split(QLatin1Char(';'));
    m_resposta.clear();

    if (objetosAction(acao)) {
        LogDebug(QStringLiteral("ObjectAction: ") + acao + QStringLiteral("\r\nParams: ") + parametros
                 + QStringLiteral("\r\nResult: ") + m_resposta);
        return m_resposta;
    }

    const auto encontrada = m_acoes.constFind(acao.left(255).toLower());
    if (encontrada != m_acoes.constEnd()) {
        (*encontrada)();
        const QString resposta = m_resposta;
        LogDebug(QStringLiteral("Action: ") + acao + QStringLiteral("\r\nParams: ") + parametros
                 + QStringLiteral("\r\nResult: ") + resposta);
        return resposta;
    }

    const QString aviso = QStringLiteral("Não encontrado \"") + acao + QStringLiteral("\".\r\nKxApi versão ")
        + ExecuteAction(QStringLiteral("getVersion"), QString());
    Dialogs::warning(aviso);
    LogDebug(aviso);
    m_resposta.clear();
    return QString();
}

void TKxApiClass::LogDebug(const QString &texto)
{
    if (!m_registrando)
        return;
    QFile arquivo(m_arquivoDebug);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)
        || arquivo.write((QString(60, QLatin1Char('*')) + QStringLiteral("\r\n") + texto + QStringLiteral("\r\n")).toUtf8())
            < 0)
        throw FileError(QStringLiteral("Não foi possível gravar em ") + m_arquivoDebug + QStringLiteral(": ")
                        + arquivo.errorString());
}

// Object expressions --------------------------------------------------------------

bool TKxApiClass::objetosAction(const QString &acao)
{
    const QString texto = KxUteis::LowerCaseAccents(acao);
    const auto opcoes = QRegularExpression::MultilineOption;
    static const QRegularExpression criar(QStringLiteral("(.+?):=(.*?)\\.(create\\((.+?)\\))*"), opcoes);
    static const QRegularExpression liberar(QStringLiteral("(.*?)\\.(free)($|;|\\()"), opcoes);
    static const QRegularExpression verbo(QStringLiteral("(.+?)\\.(.+?)($|\\()($|(.*?)\\s*\\)$)"), opcoes);

    QRegularExpressionMatch m = criar.match(texto);
    if (m.hasMatch() && !m.captured(1).trimmed().isEmpty()) {
        objetosCreate(m.captured(1), m.captured(2), m.captured(4));
        return true;
    }
    m = liberar.match(texto);
    if (m.hasMatch()) {
        m_resposta = objetosExecute(m.captured(1), QStringLiteral("free"), QString());
        objetosFree(m.captured(1));
        return true;
    }
    m = verbo.match(texto);
    if (m.hasMatch() && !m.captured(1).trimmed().isEmpty()) {
        m_resposta = objetosExecute(m.captured(1), m.captured(2), m.captured(5));
        return true;
    }
    return false;
}

void TKxApiClass::objetosCreate(const QString &nome, const QString &classe, const QString &argumentos)
{
    const QString nomeClasse = classe.trimmed();
    TGlobalInfo *sessao = sessaoAtual();
    ConexaoDados *conexao = sessao ? sessao->conexao() : nullptr;
    std::unique_ptr<ObjetoScript> alvo = ClassesScript::criar(nomeClasse, conexao);
    if (!alvo)
        throw KxError(QStringLiteral("Classe ") + nomeClasse + QStringLiteral(" não encontrada"));
    std::unique_ptr<TKxBDados> cursor;
    if (sessao && sessao->usuario())
        cursor = std::make_unique<TKxBDados>(conexao);
    m_objetos.push_back(std::make_unique<TFakeClass>(nome, nomeClasse, std::move(alvo), std::move(cursor)));
    m_objetos.back()->executar(QStringLiteral("create"), argumentos);
}

QString TKxApiClass::objetosExecute(const QString &nome, const QString &verbo, const QString &argumentos)
{
    TFakeClass *objeto = objetosFind(nome.toLower());
    if (!objeto) {
        LogDebug(QStringLiteral("ERRO: Classe ") + nome + QStringLiteral(" não foi criada."));
        return QString();
    }
    return objeto->executar(verbo.toLower(), argumentos);
}

void TKxApiClass::objetosFree(const QString &nome)
{
    const QString procurado = nome.toLower();
    for (auto it = m_objetos.begin(); it != m_objetos.end(); ++it) {
        if ((*it)->nome() == procurado) {
            m_objetos.erase(it);
            return;
        }
    }
}

TFakeClass *TKxApiClass::objetosFind(const QString &nome) const
{
    for (const auto &objeto : m_objetos)
        if (objeto->nome() == nome)
            return objeto.get();
    return nullptr;
}

// Generic actions -----------------------------------------------------------------

void TKxApiClass::publicarGenericas()
{
    publicar(QStringLiteral("getVersion"), [this] { responder(m_versao); });
    publicar(QStringLiteral("getExeDir"), [this] {
        responder(QDir::toNativeSeparators(Paths::programDir()) + QDir::separator());
    });
    publicar(QStringLiteral("setProxy"), [] {});
    publicar(QStringLiteral("setURL"), [this] { m_url = param(QStringLiteral("url")); });
    publicar(QStringLiteral("sqlEnterLock"), [this] {
        secaoCriticaDados.lock();
        ++m_travas;
    });
    // Leaving a lock this object does not hold would release another caller's.
    publicar(QStringLiteral("sqlLeaveLock"), [this] {
        if (m_travas == 0)
            return;
        --m_travas;
        secaoCriticaDados.unlock();
    });
}

// Reports ------------------------------------------------------------------------

TKxRelatorio &TKxApiClass::relatorio()
{
    const int id = paramInt(QStringLiteral("id"));
    if (id < 0 || id >= int(m_relatorios.size()))
        indiceInvalido(id);
    if (!m_relatorios[size_t(id)])
        throw KxError(QStringLiteral("O relatório %1 já foi liberado.").arg(id));
    return *m_relatorios[size_t(id)];
}

void TKxApiClass::publicarRelatorio()
{
    publicar(QStringLiteral("relatorio"), [this] {
        m_relatorios.push_back(std::make_unique<TKxRelatorio>(paramBool(QStringLiteral("logoRetangular")),
                                                              param(QStringLiteral("mesReferencia")),
                                                              paramBool(QStringLiteral("comLogo"))));
        responder(QString::number(m_relatorios.size() - 1));
    });
    publicar(QStringLiteral("relatorioAdd"), [this] {
        TKxRelatorio &r = relatorio();
        r.conf.titulo = param(QStringLiteral("titulo"));
        r.conf.codigo = param(QStringLiteral("codigo"));
        r.conf.condominio = param(QStringLiteral("empresa"));
        r.conf.subtitulo = param(QStringLiteral("subTitulo"));
        r.conf.rodape = param(QStringLiteral("rodape"));
        r.conf.descricao = param(QStringLiteral("descricao"));
        r.conf.tituloC = param(QStringLiteral("tituloCompacto"));
        r.conf.tituloP = param(QStringLiteral("tituloPergunta"));
        r.Add();
    });
    publicar(QStringLiteral("relatorioAddById"), [this] {
        TKxRelatorio &r = relatorio();
        r.AddById(param(QStringLiteral("relatorio")),
                  param(QStringLiteral("parans")).replace(QLatin1Char(','), QLatin1Char(';')), Clock::today(),
                  sessaoAtual());
    });
    publicar(QStringLiteral("relatorioCapaAdd"), [this] {
        relatorio().CapaAdd(param(QStringLiteral("sobreTitulo")), param(QStringLiteral("subTitulo")),
                            param(QStringLiteral("Titulo")), QString(), QString(), true, false, true);
    });
    publicar(QStringLiteral("relatorioColunaAdd"), [this] {
        TKxRelatorio &r = relatorio();
        r.coluna.largura = paramInt(QStringLiteral("tamanho"));
        r.coluna.setTxt(param(QStringLiteral("texto")));
        r.coluna.estilo = param(QStringLiteral("style"));
        const QString alinhamento = param(QStringLiteral("alinhamento"));
        r.coluna.alinhamento = alinhamento == QLatin1String("centro")    ? TKxColuna::Centro
            : alinhamento == QLatin1String("direita")                   ? TKxColuna::Direita
                                                                        : TKxColuna::Esquerda;
        r.ColunaAdd();
    });
    publicar(QStringLiteral("relatorioLinhaAdd"), [this] {
        TKxRelatorio &r = relatorio();
        r.linha.altura = paramInt(QStringLiteral("altura"));
        r.linha.estilo = param(QStringLiteral("style"));
        r.linha.quebraPagina = paramBool(QStringLiteral("BreakPageAfter"));
        r.LinhaAdd();
    });
    publicar(QStringLiteral("relatorioPaginaAdd"), [this] { relatorio().PaginaAdd(); });
    publicar(QStringLiteral("relatorioGraficoAdd"), [this] {
        const int tipo = paramInt(QStringLiteral("tipo"));
        relatorio().GraficoAdd(tipo >= 1 && tipo <= 3 ? tipo : 0, 10);
    });
    publicar(QStringLiteral("relatorioGraficoItemAdd"), [this] {
        relatorio().GraficoItemAdd(param(QStringLiteral("texto")),
                                   KxUteis::ToCurrency(param(QStringLiteral("valor"))).toDouble());
    });
    publicar(QStringLiteral("relatorioVisualizar"), [this] { relatorio().Visualizar(); });
    publicar(QStringLiteral("relatorioSaveCSV"), [this] { responder(relatorio().SaveCSV(param(QStringLiteral("arquivo")))); });
    publicar(QStringLiteral("relatorioSaveHTML"), [this] { responder(relatorio().SaveHTML(param(QStringLiteral("arquivo")))); });
    publicar(QStringLiteral("relatorioSaveTXT"), [this] {
        relatorio().SaveTXT(paramInt(QStringLiteral("colunas")), param(QStringLiteral("arquivo")));
    });
    publicar(QStringLiteral("relatorioSaveRTF"), [this] { relatorio().SaveRTF(param(QStringLiteral("arquivo"))); });
    // id, email (the recipient), nome, assunto and texto (the message above the
    // report). Without a recipient the report is only rendered.
    publicar(QStringLiteral("relatorioSaveEMAIL"), [this] {
        const QString html = relatorio().SaveHTML(QString());
        const QString enderecos = param(QStringLiteral("email")).trimmed();
        if (enderecos.isEmpty())
            return;
        QString texto = param(QStringLiteral("texto"));
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        KxXMLUteis::enfileirarEmailHtml(param(QStringLiteral("nome")), enderecos, param(QStringLiteral("assunto")),
                                        KxXMLUteis::lerNomeRemetente(), QString(), QString(),
                                        texto + QStringLiteral("<br><br><img src=\"cid:logo-id000\">") + html,
                                        QString());
        KxXMLUteis::executarEnvioEmails();
    });
    publicar(QStringLiteral("relatorioFree"), [this] {
        relatorio();
        m_relatorios[size_t(paramInt(QStringLiteral("id")))].reset();
    });
}

// Cursors -------------------------------------------------------------------------

TKxBDados *TKxApiClass::cursor()
{
    const int id = paramInt(QStringLiteral("id"));
    if (id < 0 || id >= int(m_cursores.size()))
        indiceInvalido(id);
    return m_cursores[size_t(id)].get();
}

int TKxApiClass::adicionarCursor(std::unique_ptr<TKxBDados> cursor)
{
    m_cursores.push_back(std::move(cursor));
    return int(m_cursores.size()) - 1;
}

void TKxApiClass::liberarCursor(int id)
{
    if (id < 0 || id >= int(m_cursores.size()))
        indiceInvalido(id);
    m_cursores[size_t(id)].reset();
}

void TKxApiClass::comCursor(const QString &vazio, const std::function<void(TKxBDados &)> &acao)
{
    TKxBDados *c = cursor();
    if (c)
        acao(*c);
    else
        responder(vazio);
}

void TKxApiClass::publicarCursores()
{
    const QString nulo = QStringLiteral("Objeto null");
    publicar(QStringLiteral("sqlSelect"), [this, nulo] {
        comCursor(nulo, [this](TKxBDados &c) { c.OpenSql(param(QStringLiteral("sql")), 2); });
    });
    const auto comando = [this, nulo](const QString &inicio) {
        return [this, nulo, inicio] {
            comCursor(nulo, [this, inicio](TKxBDados &c) {
                c.ExecSql(inicio + param(QStringLiteral("table")) + QLatin1Char(' ') + param(QStringLiteral("sql")), 2);
            });
        };
    };
    publicar(QStringLiteral("sqlInsert"), comando(QStringLiteral("INSERT INTO ")));
    publicar(QStringLiteral("sqlUpdate"), comando(QStringLiteral("UPDATE ")));
    publicar(QStringLiteral("sqlDelete"), comando(QStringLiteral("DELETE FROM ")));
    publicar(QStringLiteral("sqlFiltroAdd"), [this] {
        comCursor(QStringLiteral("1"), [this](TKxBDados &c) { c.AddFilter(param(QStringLiteral("filtro"))); });
    });
    publicar(QStringLiteral("sqlFirst"), [this, nulo] { comCursor(nulo, [](TKxBDados &c) { c.First(); }); });
    publicar(QStringLiteral("sqlNext"), [this, nulo] { comCursor(nulo, [](TKxBDados &c) { c.Next(); }); });
    publicar(QStringLiteral("sqlPrior"), [this, nulo] { comCursor(nulo, [](TKxBDados &c) { c.Prior(); }); });
    publicar(QStringLiteral("sqlEof"), [this] {
        comCursor(QStringLiteral("1"), [this](TKxBDados &c) { responder(c.Eof() ? QStringLiteral("1") : QString()); });
    });
    publicar(QStringLiteral("sqlRecordCount"), [this, nulo] {
        comCursor(nulo, [this](TKxBDados &c) { responder(QString::number(c.RecordCount())); });
    });
    publicar(QStringLiteral("sqlCountCampos"), [this, nulo] {
        comCursor(nulo, [this](TKxBDados &c) { responder(QString::number(c.FieldCount())); });
    });
    publicar(QStringLiteral("sqlNomeCampo"), [this, nulo] {
        comCursor(nulo, [this](TKxBDados &c) { responder(c.FieldName(paramInt(QStringLiteral("index")))); });
    });
    publicar(QStringLiteral("sqlTipoCampo"), [this, nulo] {
        comCursor(nulo, [this](TKxBDados &c) {
            QString tipo;
            c.FieldTypeName(paramInt(QStringLiteral("index")), tipo);
            responder(tipo);
        });
    });
    publicar(QStringLiteral("sqlTamanhoCampo"), [this, nulo] {
        comCursor(nulo, [this](TKxBDados &c) { responder(QString::number(c.FieldSize(paramInt(QStringLiteral("index"))))); });
    });
    const auto valor = [this](std::function<QString(TKxBDados &, const QString &)> ler) {
        return [this, ler] {
            comCursor(QString(), [this, ler](TKxBDados &c) { responder(ler(c, param(QStringLiteral("coluna")))); });
        };
    };
    publicar(QStringLiteral("sqlAsString"), valor([](TKxBDados &c, const QString &col) { return c.AsString(col); }));
    publicar(QStringLiteral("sqlAsBlob"), valor([](TKxBDados &c, const QString &col) { return c.AsString(col); }));
    publicar(QStringLiteral("sqlAsInteger"),
             valor([](TKxBDados &c, const QString &col) { return QString::number(c.AsInteger(col)); }));
    publicar(QStringLiteral("sqlAsCurrency"),
             valor([](TKxBDados &c, const QString &col) { return KxUteis::CurrencyToText(c.AsCurrency(col)); }));
    publicar(QStringLiteral("sqlAsDateTime"), valor([](TKxBDados &c, const QString &col) {
                 const QDateTime momento = c.AsDateTime(col);
                 if (!momento.isValid())
                     return KxUteis::FloatToText(0);
                 static const QDate zero(1899, 12, 30);
                 const double dias = double(zero.daysTo(momento.date())) + momento.time().msecsSinceStartOfDay() / 86400000.0;
                 return KxUteis::FloatToText(dias);
             }));
    publicar(QStringLiteral("sqlFree"), [this] {
        if (cursor())
            liberarCursor(paramInt(QStringLiteral("id")));
    });
}
