/*
 * Implements the transfer window. Requests are built from campos and sent through one
 * QNetworkAccessManager with its own cookie jar. Each reply is awaited in a local event loop, so
 * callers get a plain true or false while the window repaints, and the cancel button and the
 * inactivity timer can abort the reply. The reply body is decoded from Windows-1252 and split into
 * lines in resposta. m_resposta is non-null only while a transfer runs, and progress, cancel,
 * timeout and the destructor all check it before touching a reply. One shared window is held in a
 * guarded pointer that nova replaces.
 */
#include "upload.h"

#include "Constantes.h"
#include "Dialogs.h"
#include "KxUteisConversoes.h"
#include "PrincipalUteis.h"
#include "ServicoOnline.h"
#include "Win1252.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHttpMultiPart>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The width, plus the heights with the privacy box closed and open; privacidadeClick switches
// between the two heights.
constexpr int Largura = 448;
constexpr int AlturaFechada = 134;
constexpr int AlturaAberta = 357;

const QString TextoPrivacidade = QStringLiteral(
    "Política de Privacidade\r\n\r\n"
    "01. As informações sobre você e sua empresa, usuário da Telmarune, não serão usadas por "
    "fins não autorizados por você.\r\n\r\n"
    "02. A Telmarune solicita de seus visitantes apenas as informações necessárias para prestar "
    "o serviço identificado no ponto de coleta, e pode guardá-las para fins estatísticos.\r\n\r\n"
    "03. A Telmarune não vende ou compartilha as informações pessoais identificáveis coletadas "
    "no software. A Telmarune se reserva o direito de destruí-las após sua utilização.\r\n\r\n"
    "04. Além disso, as informações identificáveis são utilizadas somente por pessoal autorizado e "
    "que necessite delas para a execução das suas funções.");

// QPointer turns null when the window is deleted by anyone, so atual then returns nullptr instead
// of a freed window.
QPointer<TFormUpload> janelaAtual;

} // namespace

TFormUpload *TFormUpload::nova(QWidget *dono)
{
    // Any previous shared window is destroyed first, so only one shared window exists at a time.
    fecharAtual();
    janelaAtual = new TFormUpload(dono);
    janelaAtual->LoadProxy();
    janelaAtual->ClearRequest();
    return janelaAtual;
}

TFormUpload *TFormUpload::atual()
{
    return janelaAtual;
}

void TFormUpload::fecharAtual()
{
    // Deleting a null pointer does nothing, so calling this with no window open is harmless.
    delete janelaAtual.data();
}

TFormUpload::TFormUpload(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUpload"));
    setWindowTitle(QStringLiteral("Financeiro"));
    auto *layout = new QVBoxLayout(this);

    auto *cabecalho = new QWidget(this);
    cabecalho->setAutoFillBackground(true);
    QPalette paleta = cabecalho->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    cabecalho->setPalette(paleta);
    auto *linhaCabecalho = new QHBoxLayout(cabecalho);
    auto *titulo = new QLabel(QStringLiteral("Transferindo informações"), cabecalho);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    auto *figura = new QLabel(cabecalho);
    figura->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    linhaCabecalho->addWidget(titulo, 1);
    linhaCabecalho->addWidget(figura);
    layout->addWidget(cabecalho);

    auto *linhaStatus = new QHBoxLayout;
    linhaStatus->addWidget(new QLabel(QStringLiteral("Status:"), this));
    lbStatus = new QLabel(QStringLiteral("Aguarde..."), this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    linhaStatus->addWidget(lbStatus, 1);
    layout->addLayout(linhaStatus);

    pbProgresso = new QProgressBar(this);
    pbProgresso->setRange(0, 100);
    pbProgresso->setVisible(false);
    layout->addWidget(pbProgresso);

    auto *botoes = new QHBoxLayout;
    btPrivacidade = new QPushButton(QStringLiteral("&Privacidade >>"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(btPrivacidade);
    botoes->addStretch(1);
    botoes->addWidget(btCancelar);
    layout->addLayout(botoes);

    gbPrivacidade = new QGroupBox(QStringLiteral("Privacidade"), this);
    auto *layoutPrivacidade = new QVBoxLayout(gbPrivacidade);
    mmPrivacidade = new QPlainTextEdit(TextoPrivacidade, gbPrivacidade);
    mmPrivacidade->setReadOnly(true);
    layoutPrivacidade->addWidget(mmPrivacidade);
    gbPrivacidade->setVisible(false);
    layout->addWidget(gbPrivacidade, 1);

    // The privacy box starts hidden, so the window opens at the closed height.
    setFixedSize(Largura, AlturaFechada);
    constantes::posicionarJanela(this);

    m_rede = new QNetworkAccessManager(this);
    // cookies live as long as the window
    m_rede->setCookieJar(new QNetworkCookieJar(m_rede));
    m_tempo = new QTimer(this);
    m_tempo->setSingleShot(true);
    connect(m_tempo, &QTimer::timeout, this, &TFormUpload::expirarTempo);
    connect(btCancelar, &QPushButton::clicked, this, &TFormUpload::cancelarClick);
    connect(btPrivacidade, &QPushButton::clicked, this, &TFormUpload::privacidadeClick);
}

TFormUpload::~TFormUpload()
{
    // A transfer still in progress is aborted when the window goes away.
    if (m_resposta)
        m_resposta->abort();
}

void TFormUpload::ClearRequest()
{
    campos.clear();
    resposta.clear();
    segundoPlano = false;
}

void TFormUpload::AddField(const QString &nome, const QString &valor)
{
    // Fields are stored as "name=value", and formulario splits them at the first '='. A value may
    // therefore contain '=' but a name may not. For example, AddField("a", "x=1") is sent as name
    // "a" with value "x=1".
    campos << nome + QLatin1Char('=') + valor;
}

void TFormUpload::LoadProxy()
{
    proxy = ServicoOnline::proxy();
}

void TFormUpload::SetStatusText(const QString &texto)
{
    lbStatus->setText(texto);
    // Repaints at once, so the text appears even when no event loop runs before the next blocking
    // step.
    lbStatus->repaint();
}

QNetworkRequest TFormUpload::pedido(const QString &url) const
{
    QNetworkRequest p{QUrl(url)};
    p.setRawHeader("Connection", "Keep-Alive");
    p.setRawHeader("Accept", "text/html, */*");
    // Accept-Encoding is QtNetwork's own ("gzip, deflate"): set by hand, the reply
    // would no longer be unpacked.
    p.setRawHeader("Accept-Language", "pt-br");
    // text/html is only the default; Send and SendFile replace it with the multipart type whenever
    // a form is sent.
    p.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/html"));
    p.setRawHeader("Referer", ServicoOnline::url(QStringLiteral("/varnel/sib.htm")).toLatin1());
    // Redirects are followed unless they lead from https to plain http.
    p.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return p;
}

QHttpMultiPart *TFormUpload::formulario(const QString &arquivo, bool &ok)
{
    ok = true;
    // The file is made a child of the multipart, and transferir reparents the multipart to the
    // reply, so all three are freed together with the reply.
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    if (!arquivo.isEmpty()) {
        auto *dados = new QFile(arquivo, form);
        // When the file cannot be opened, ok is false and the partly built form is still returned.
        // The caller must delete it, because it never reaches a reply.
        if (!dados->open(QIODevice::ReadOnly)) {
            ok = false;
            return form;
        }
        QHttpPart parte;
        parte.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"userfile\"; filename=\"%1\"")
                            .arg(QFileInfo(arquivo).fileName()));
        parte.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        parte.setBodyDevice(dados);
        form->append(parte);
    }
    for (const QString &campo : std::as_const(campos)) {
        const qsizetype igual = campo.indexOf(QLatin1Char('='));
        QHttpPart parte;
        parte.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"%1\"").arg(campo.left(igual)));
        // Each value is sent as Windows-1252 bytes, matching how replies are decoded.
        parte.setBody(Win1252::fromUnicode(campo.mid(igual + 1)));
        form->append(parte);
    }
    return form;
}

bool TFormUpload::transferir(const QNetworkRequest &p, QHttpMultiPart *form, bool get, QByteArray &conteudo)
{
    // The flags are reset for each transfer. Cancel and timeout set them, so an aborted reply
    // counts as failed whatever error it reports.
    m_cancelado = false;
    m_expirou = false;
    m_rede->setProxy(proxy);
    // For a GET, form is nullptr and no body is sent.
    m_resposta = get ? m_rede->get(p) : m_rede->post(p, form);
    if (form)
        form->setParent(m_resposta);
    connect(m_resposta, &QNetworkReply::uploadProgress, this, [this](qint64 feito, qint64 total) {
        if (feito == 0 && total > 0)
            SetStatusText(QStringLiteral("Transferindo.."));
        progresso(feito, total);
    });
    connect(m_resposta, &QNetworkReply::downloadProgress, this, &TFormUpload::progresso);
    QEventLoop espera;
    connect(m_resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // progresso restarts this timer on every progress signal. tempoLimiteMs is therefore the
    // longest allowed stretch without progress, not a limit on the whole transfer (60000 ms by
    // default).
    m_tempo->start(tempoLimiteMs);
    // A reply that has already finished will not emit finished again, so the loop is entered only
    // when it is still running.
    if (!m_resposta->isFinished())
        espera.exec();
    m_tempo->stop();
    pbProgresso->setVisible(false);
    pbProgresso->reset();
    SetStatusText(QStringLiteral("Desconectando.."));
    QNetworkReply *r = m_resposta;
    // Cleared before the outcome is checked, so late progress signals, cancel clicks and the
    // destructor leave this reply alone.
    m_resposta = nullptr;
    bool ok = r->error() == QNetworkReply::NoError && !m_cancelado && !m_expirou;
    if (ok) {
        conteudo = r->readAll();
        // A connection cut in the middle of the answer can end without an error:
        // an answer shorter than it announced is not an answer.
        const QVariant anunciado = r->header(QNetworkRequest::ContentLengthHeader);
        // The length is compared only without Content-Encoding: for a compressed body the
        // announced length is the compressed size, while readAll returns the unpacked bytes. For
        // example, 1200 announced and 800 received fails and empties conteudo.
        if (anunciado.isValid() && r->rawHeader("Content-Encoding").isEmpty()
            && anunciado.toLongLong() != conteudo.size()) {
            ok = false;
            conteudo.clear();
        }
    }
    // The reply is freed later by the event loop, taking the multipart and its file with it.
    r->deleteLater();
    return ok;
}

void TFormUpload::progresso(qint64 feito, qint64 total)
{
    // Signals that arrive after transferir has finished are ignored.
    if (!m_resposta)
        return;
    m_tempo->start(tempoLimiteMs);
    if (total > 0) {
        pbProgresso->setVisible(true);
        // QProgressBar works in int, so the maximum is capped at INT_MAX and the value at the
        // total.
        pbProgresso->setMaximum(int(qMin<qint64>(total, INT_MAX)));
        pbProgresso->setValue(int(qMin(feito, total)));
    }
}

void TFormUpload::cancelarClick()
{
    m_cancelado = true;
    if (m_resposta)
        m_resposta->abort();
}

void TFormUpload::expirarTempo()
{
    m_expirou = true;
    if (m_resposta)
        m_resposta->abort();
}

void TFormUpload::privacidadeClick()
{
    // The box's current visibility decides the toggle; the window height and the button's arrows
    // follow it.
    const bool abrir = gbPrivacidade->isHidden();
    gbPrivacidade->setVisible(abrir);
    setFixedSize(Largura, abrir ? AlturaAberta : AlturaFechada);
    btPrivacidade->setText(abrir ? QStringLiteral("<< &Privacidade") : QStringLiteral("&Privacidade >>"));
}

QStringList TFormUpload::linhas(const QString &texto)
{
    QString t = texto;
    // CRLF is replaced first, then lone CR, so "a\r\nb\rc" becomes the lines a, b and c with no
    // empty line between them.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // For example, "a\nb\n" gives [a, b], and an empty text gives an empty list.
    QStringList lista = t.split(QLatin1Char('\n'));
    // a closing line break makes no empty line
    if (!lista.isEmpty() && lista.constLast().isEmpty())
        lista.removeLast();
    return lista;
}

bool TFormUpload::Send(const QString &url, const QString &, bool get, bool ask)
{
    // The connection prompt appears only when ask is set and semPergunta is not. Choosing Cancel
    // returns false without any request and leaves resposta as it was.
    if (ask && !semPergunta
        && Dialogs::instance().message(QString(), PedidoConexao, Dialogs::Icon::Warning, Dialogs::Ok | Dialogs::Cancel,
                                       Dialogs::Ok)
               != Dialogs::Ok)
        return false;
    // In background mode the window is never shown. Otherwise processEvents lets it paint before
    // the blocking work starts.
    if (!segundoPlano) {
        show();
        QApplication::processEvents();
    }
    SetStatusText(QStringLiteral("Criando pacote.."));
    bool ok = true;
    // A GET has no form; a POST builds one from the fields alone, which opens no file.
    QHttpMultiPart *form = get ? nullptr : formulario(QString(), ok);
    QNetworkRequest p = pedido(url);
    if (form)
        p.setHeader(QNetworkRequest::ContentTypeHeader,
                    QByteArray("multipart/form-data; boundary=") + form->boundary());
    SetStatusText(QStringLiteral("Preparando para enviar.."));
    QByteArray conteudo;
    if (!transferir(p, form, get, conteudo)) {
        hide();
        // On failure the window hides and the error box shows; resposta keeps its earlier lines.
        Dialogs::error(ErroConexao);
        return false;
    }
    resposta = linhas(Win1252::toUnicode(conteudo));
    hide();
    return true;
}

bool TFormUpload::SendFile(const QString &arquivo, const QString &url, const QString &)
{
    // Unlike Send, this prompt depends only on segundoPlano, not on semPergunta.
    if (!segundoPlano
        && Dialogs::instance().message(QString(), PedidoConexao, Dialogs::Icon::Warning, Dialogs::Ok | Dialogs::Cancel,
                                       Dialogs::Ok)
               != Dialogs::Ok)
        return false;
    if (!segundoPlano) {
        show();
        QApplication::processEvents();
    }
    SetStatusText(QStringLiteral("Criando pacote.."));
    bool ok = true;
    QHttpMultiPart *form = formulario(arquivo, ok);
    QNetworkRequest p = pedido(url);
    p.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=") + form->boundary());
    SetStatusText(QStringLiteral("Preparando para enviar.."));
    QByteArray conteudo;
    // When the file could not be opened, the form is freed here and the common failure path below
    // runs.
    if (!ok) {
        delete form;
    } else if (transferir(p, form, false, conteudo)) {
        const QString texto = Win1252::toUnicode(conteudo);
        resposta = linhas(texto);
        // The raw reply is appended after its own lines, so callers can read both the separate
        // values and the whole text.
        resposta << texto;
        hide();
        return true;
    }
    hide();
    Dialogs::error(ErroConexao);
    // "erro=1" is appended after whatever resposta already held; after ClearRequest that is
    // nothing.
    resposta << QStringLiteral("erro=1");
    return false;
}

QDate TFormUpload::GetServerDate()
{
    // Forces a silent background request and restores the caller's two flags afterwards, whatever
    // the outcome.
    const bool fundo = segundoPlano, quieto = semPergunta;
    segundoPlano = true;
    semPergunta = true;
    QDate data = dataZero();
    if (Send(ServicoOnline::url(QStringLiteral("/hpserver/data.php")), QString(), true, true)) {
        // Reads the "data" entry of the reply as dd/MM/yyyy; text that does not parse leaves the
        // zero date.
        const QDate lida =
            QDate::fromString(Principal::valorDaLista(QStringLiteral("data"), resposta).trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (lida.isValid())
            data = lida;
    }
    segundoPlano = fundo;
    semPergunta = quieto;
    return data;
}
