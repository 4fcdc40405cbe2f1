/*
 * Runs database backup and restore from a dialog. The window gathers the database, the SYSDBA
 * password and the backup folder, and iniciar hands them to a TThrBackup worker thread, while
 * definirOcupado locks the controls and a timer moves the bar. The window keeps its own TUsuario
 * and TGlobalInfo session on the program's connection, used for the ini settings and the database
 * list. Closing goes through reject and podeFechar, which refuse while work runs, and the
 * destructor waits for the worker while still handling events.
 */
#include "Backup.h"

#include "BackupPlugIn.h"
#include "ConexaoDados.h"
#include "Dialogs.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "ThrBackup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

TFormBackup::TFormBackup(TGlobalInfo *programa, QWidget *parent)
    : QDialog(parent), m_programa(programa)
{
    setWindowTitle(QStringLiteral("Backup"));
    // the folder of the backups is a whole path
    setMinimumWidth(520);
    montarControles();

    m_backup = std::make_unique<TBackupPlugIn>();
    // Without a program object the window's own session is set up with a null connection.
    ConexaoDados *conexao = programa ? programa->conexao() : nullptr;
    m_usuario = std::make_unique<TUsuario>(conexao);
    m_sessao = std::make_unique<TGlobalInfo>();
    m_sessao->inicializar(conexao, nullptr, m_usuario.get());

    // When no folder is stored, the program folder plus "backup/" is written back, so later runs
    // read it from the ini.
    QString pasta = m_usuario->lerIni(QStringLiteral("Backup"), QStringLiteral("File"), true);
    if (pasta.isEmpty()) {
        pasta = TBackupPlugIn::pastaComBarra(Paths::programDir()) + QStringLiteral("backup/");
        m_usuario->gravarIni(QStringLiteral("Backup"), QStringLiteral("File"), true, pasta);
    }
    m_pasta->setText(pasta);
    m_backup->SetGlobalInfo(m_sessao.get());

    // Listed now, as the worker's login will list them: the display names of
    // "DB\DBFiles.ini" may have changed since the program's login.
    const QStringList bases = m_usuario->basesDeDados();
    const QString selecionada = m_usuario->lerIni(QStringLiteral("conexao"), QStringLiteral("caminhoDbSel"));
    int indice = 0;
    // Each line is "display name=path", and the entry whose path equals the stored caminhoDbSel is
    // selected. For example "Base1=/dados/base1.fdb" is chosen when caminhoDbSel is
    // "/dados/base1.fdb"; with no match the first entry stays selected.
    for (const QString &linha : bases) {
        // For a line without '=', indexOf gives -1 and left(-1) returns the whole line as the
        // name.
        const QString nome = linha.left(linha.indexOf(QLatin1Char('=')));
        if (linha == nome + QLatin1Char('=') + selecionada)
            indice = m_bases->count();
        m_bases->addItem(nome);
    }
    if (m_bases->count() > 0)
        m_bases->setCurrentIndex(indice);
    // Starts idle: controls enabled, bar hidden, timer stopped.
    definirOcupado(false);
}

void TFormBackup::selecionarBase(const QString &arquivo)
{
    // Only the file name is compared, ignoring folder and case. It is checked against each entry's
    // path and its display name, the first match wins, and no match leaves the current selection.
    const QString nome = QFileInfo(arquivo).fileName();
    const QStringList bases = m_usuario->basesDeDados();
    for (const QString &linha : bases) {
        const QString entrada = linha.left(linha.indexOf(QLatin1Char('=')));
        const QString caminho = linha.mid(linha.indexOf(QLatin1Char('=')) + 1);
        if (QFileInfo(caminho).fileName().compare(nome, Qt::CaseInsensitive) == 0
            || entrada.compare(nome, Qt::CaseInsensitive) == 0) {
            m_bases->setCurrentIndex(m_bases->findText(entrada));
            return;
        }
    }
}

TFormBackup::~TFormBackup()
{
    // Waiting keeps the worker from outliving the window it calls back into.
    aguardarProcessamento();
}

void TFormBackup::montarControles()
{
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral("Cópia de Segurança"), this);
    QFont fonte = cabecalho->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.4);
    cabecalho->setFont(fonte);
    layout->addWidget(cabecalho);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Base de dados"), this), 0, 0);
    m_bases = new QComboBox(this);
    m_bases->setObjectName(QStringLiteral("bases"));
    grade->addWidget(m_bases, 0, 1, 1, 2);
    // Hidden until prepararBackupGeral shows it in place of the database combo.
    m_todas = new QLabel(QStringLiteral("Fazer backup de todas as base de dados"), this);
    m_todas->setObjectName(QStringLiteral("todas"));
    m_todas->setVisible(false);
    grade->addWidget(m_todas, 1, 1, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Informe a senha do administrador (SYSDBA)."), this), 2, 0, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Senha"), this), 3, 0);
    m_senha = new QLineEdit(this);
    m_senha->setObjectName(QStringLiteral("senha"));
    m_senha->setEchoMode(QLineEdit::Password);
    m_senha->setToolTip(QStringLiteral("Insira sua senha"));
    grade->addWidget(m_senha, 3, 1, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Pasta de backups"), this), 4, 0);
    m_pasta = new QLineEdit(this);
    m_pasta->setObjectName(QStringLiteral("pasta"));
    m_pasta->setReadOnly(true);
    grade->addWidget(m_pasta, 4, 1);
    m_escolher = new QPushButton(QStringLiteral("..."), this);
    m_escolher->setObjectName(QStringLiteral("escolher"));
    grade->addWidget(m_escolher, 4, 2);
    layout->addLayout(grade);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    m_progresso = new QProgressBar(this);
    m_progresso->setRange(0, 100);
    m_progresso->setTextVisible(false);
    layout->addWidget(m_progresso);

    auto *botoes = new QHBoxLayout;
    m_restaurar = new QPushButton(QStringLiteral("&Restaurar"), this);
    m_fazerBackup = new QPushButton(QStringLiteral("&Backup"), this);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {m_restaurar, m_fazerBackup, m_fechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    m_restaurar->setObjectName(QStringLiteral("restaurar"));
    m_fazerBackup->setObjectName(QStringLiteral("backup"));
    m_fechar->setObjectName(QStringLiteral("fechar"));
    layout->addLayout(botoes);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &TFormBackup::animar);
    connect(m_fazerBackup, &QPushButton::clicked, this, &TFormBackup::fazerBackup);
    connect(m_restaurar, &QPushButton::clicked, this, &TFormBackup::restaurar);
    connect(m_escolher, &QPushButton::clicked, this, &TFormBackup::escolherPasta);
    connect(m_fechar, &QPushButton::clicked, this, &QWidget::close);
}

void TFormBackup::prepararBackupGeral()
{
    m_backupGeral = true;
    m_bases->setVisible(false);
    m_todas->setVisible(true);
}

void TFormBackup::definirOcupado(bool ocupado)
{
    m_ocupado = ocupado;
    // While busy every control is disabled, including "&Fechar"; reject refuses closing by other
    // routes.
    for (QWidget *w : std::initializer_list<QWidget *>{m_senha, m_pasta, m_fazerBackup, m_restaurar,
                                                       m_escolher, m_fechar, m_bases})
        w->setEnabled(!ocupado);
    m_progresso->setVisible(ocupado);
    if (ocupado) {
        // The first tick comes after one second; animar then picks each next interval.
        m_timer->start(1000);
    } else {
        m_timer->stop();
        m_progresso->setValue(0);
    }
}

void TFormBackup::mostrarStatus(const QString &texto)
{
    m_status->setText(texto);
}

void TFormBackup::mostrarInformacao(const QString &texto)
{
    Dialogs::information(texto);
}

bool TFormBackup::processando() const
{
    return m_worker && m_worker->isRunning();
}

void TFormBackup::aguardarProcessamento()
{
    // The worker's calls into this window run here: keep them flowing.
    while (processando())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The wait after the loop joins the thread once it has stopped running.
    if (m_worker)
        m_worker->wait();
}

QString TFormBackup::pastaBackup() const
{
    return m_pasta->text();
}

void TFormBackup::animar()
{
    // The bar only shows that the work goes on.
    m_progresso->setValue(qMin(m_progresso->maximum(),
                               m_progresso->value() + int(QRandomGenerator::global()->bounded(10))));
    if (m_progresso->value() >= m_progresso->maximum())
        m_progresso->setValue(1);
    // The next tick comes after 1, 2 or 3 seconds.
    m_timer->setInterval(1000 * (1 + int(QRandomGenerator::global()->bounded(3))));
}

void TFormBackup::iniciar(const QString &modo, const QString &selecionado)
{
    // A second start while busy or while the worker runs is ignored.
    if (ocupado() || processando())
        return;
    QStringList bases;
    // The worker receives every display name listed, not only the selected one.
    for (int i = 0; i < m_bases->count(); ++i)
        bases << m_bases->itemText(i);
    // Replacing the previous worker is reached only after the check above found it not running.
    m_worker = std::make_unique<TThrBackup>(this, modo, bases, m_pasta->text(), selecionado,
                                            m_senha->text());
    m_worker->start();
}

void TFormBackup::fazerBackup()
{
    // After prepararBackupGeral the mode is "backupall"; otherwise "backup" with the selected
    // display name.
    iniciar(m_backupGeral ? QStringLiteral("backupall") : QStringLiteral("backup"),
            m_bases->currentText());
}

void TFormBackup::restaurar()
{
    const QString arquivo = Dialogs::instance().openFileName(
        QStringLiteral("Selecione a pasta desejada!!!"), m_pasta->text(),
        QStringLiteral("Arquivos GBK (*.gbk);;Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return;
    // A restore passes the chosen file's path where a backup passes the database name.
    iniciar(QStringLiteral("restaurar"), arquivo);
}

void TFormBackup::escolherPasta()
{
    // The save dialog only picks a folder: a file name is proposed and just the folder of the
    // answer is kept.
    const QString arquivo = Dialogs::instance().saveFileName(
        QString(), TBackupPlugIn::pastaComBarra(m_pasta->text()) + QStringLiteral("Zelvarino.gbk"),
        QStringLiteral("Arquivo de backup (*.gbk)"));
    if (arquivo.isEmpty())
        return;
    m_pasta->setText(TBackupPlugIn::pastaComBarra(QFileInfo(arquivo).absolutePath()));
    // Stored so the next window opens on this folder.
    m_usuario->gravarIni(QStringLiteral("backup"), QStringLiteral("File"), true, m_pasta->text());
}

bool TFormBackup::podeFechar()
{
    if (ocupado() || processando()) {
        Dialogs::error(QStringLiteral("Aguarde a conclusão do processamento"));
        return false;
    }
    // The program user is disconnected on close unless m_manterSessao is set.
    if (m_programa && m_programa->usuario() && !m_manterSessao)
        m_programa->usuario()->desconectar();
    // The backup plugin is released as the window closes.
    m_backup.reset();
    return true;
}

// Closing the window, "&Fechar" and Esc all end here.
void TFormBackup::reject()
{
    // When podeFechar refuses, the window stays open.
    if (podeFechar())
        QDialog::reject();
}

void TFormBackup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base show so the password field is ready for typing.
    m_senha->setFocus();
}
