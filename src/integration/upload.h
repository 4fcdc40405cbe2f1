#pragma once

// "Financeiro": the one window through which the program talks to web servers. A
// caller clears the request, adds form fields, sends them as a multipart POST (with
// or without a file) or fetches a page by GET, and reads the reply as text lines.
// The window shows the progress and a cancel button; in background mode it stays
// hidden. Transfers block the caller but keep the event loop turning, so the window
// repaints and "&Cancelar" works.

#include <QDate>
#include <QDialog>
#include <QNetworkProxy>
#include <QStringList>

class QEventLoop;
class QGroupBox;
class QHttpMultiPart;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class TFormUpload : public QDialog
{
    Q_OBJECT

public:
    static inline const QString ErroConexao =
        QStringLiteral("Não foi possível localizar o servidor. Verifique sua conexão com \r\na Internet.");
    static inline const QString PedidoConexao = QStringLiteral("Conecte-se a internet e pressione Ok");
    // A transfer with no progress for this long ends as a failure.
    static inline int TempoLimitePadraoMs = 60000;

    explicit TFormUpload(QWidget *parent = nullptr);
    ~TFormUpload() override;

    // Clears the fields, the reply and the background flag (not the no-prompt flag).
    void ClearRequest();
    void AddField(const QString &nome, const QString &valor);
    // The [proxy] settings through the session (database preferred). Basic proxy
    // authentication only with both a user name and a password.
    void LoadProxy();
    // POST of the fields, or GET of url; true on success, the reply in resposta.
    // host is not used: the address carries it.
    bool Send(const QString &url, const QString &host, bool get, bool ask);
    // POST of the file as "userfile" and the fields; the reply lines and then the
    // whole reply once more, or "erro=1" as the last line on failure.
    bool SendFile(const QString &arquivo, const QString &url, const QString &host);
    // The online service's date; the zero date (30/12/1899) on any failure.
    QDate GetServerDate();
    void SetStatusText(const QString &texto);

    // Ends the running transfer as timed out; the window's own timer calls it when
    // nothing moved for tempoLimiteMs.
    void expirarTempo();
    bool transferindo() const { return m_resposta != nullptr; }

    static QDate dataZero() { return QDate(1899, 12, 30); }

    // The program-wide window most callers share: nova closes the open one and
    // makes another with its proxy loaded and its request cleared; fecharAtual frees it.
    static TFormUpload *nova(QWidget *dono = nullptr);
    static TFormUpload *atual();
    static void fecharAtual();

    // Request fields (name=value, in order), the last reply's lines.
    QStringList campos;
    QStringList resposta;
    bool segundoPlano = false;
    bool semPergunta = false;
    QNetworkProxy proxy{QNetworkProxy::NoProxy};
    int tempoLimiteMs = TempoLimitePadraoMs;

    QLabel *lbStatus;
    QProgressBar *pbProgresso;
    QPushButton *btCancelar;
    QPushButton *btPrivacidade;
    QGroupBox *gbPrivacidade;
    QPlainTextEdit *mmPrivacidade;

private:
    QNetworkRequest pedido(const QString &url) const;
    QHttpMultiPart *formulario(const QString &arquivo, bool &ok);
    // Runs one request to its end; false on any failure (the box already shown).
    bool transferir(const QNetworkRequest &pedido, QHttpMultiPart *form, bool get, QByteArray &conteudo);
    void progresso(qint64 feito, qint64 total);
    void cancelarClick();
    void privacidadeClick();
    static QStringList linhas(const QString &texto);

    QNetworkAccessManager *m_rede;
    QTimer *m_tempo;
    QNetworkReply *m_resposta = nullptr;
    bool m_cancelado = false;
    bool m_expirou = false;
};
