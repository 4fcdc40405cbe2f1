#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TBackupPlugIn;
class TGlobalInfo;
class TThrBackup;
class TUsuario;

// Backs up one company database or all of them, or restores a backup file, with the
// database administrator's password. The work runs on a worker thread; the window
// shows a status line and an animated bar and stays open until the worker is done.
class TFormBackup : public QDialog
{
    Q_OBJECT

public:
    // programa: the program's session, whose user lists the company databases.
    explicit TFormBackup(TGlobalInfo *programa, QWidget *parent = nullptr);
    ~TFormBackup() override;

    // Opened from the program's menu: closing leaves the program's session connected,
    // so that the program goes on where it was.
    void manterSessaoDoPrograma() { m_manterSessao = true; }
    // Selects the entry whose database file is that one (the open company's).
    void selecionarBase(const QString &arquivo);

    // Every database in one run: the list goes, a line says so.
    void prepararBackupGeral();
    bool backupGeral() const { return m_backupGeral; }

    // The busy state; the worker reads it from its own thread.
    bool ocupado() const { return m_ocupado.load(); }
    void definirOcupado(bool ocupado);
    void mostrarStatus(const QString &texto);
    void mostrarInformacao(const QString &texto);
    // True while a worker runs.
    bool processando() const;
    // Waits for a running worker (tests, and the window's end).
    void aguardarProcessamento();

    QString pastaBackup() const;

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    void reject() override;

private:
    void montarControles();
    void iniciar(const QString &modo, const QString &selecionado);
    void fazerBackup();
    void restaurar();
    void escolherPasta();
    void animar();
    bool podeFechar();

    TGlobalInfo *m_programa;
    std::unique_ptr<TUsuario> m_usuario;
    std::unique_ptr<TGlobalInfo> m_sessao;
    std::unique_ptr<TBackupPlugIn> m_backup;
    std::atomic<bool> m_ocupado{false};
    bool m_backupGeral = false;
    bool m_manterSessao = false;
    std::unique_ptr<TThrBackup> m_worker;

    QComboBox *m_bases = nullptr;
    QLabel *m_todas = nullptr;
    QLineEdit *m_senha = nullptr;
    QLineEdit *m_pasta = nullptr;
    QPushButton *m_escolher = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progresso = nullptr;
    QPushButton *m_restaurar = nullptr;
    QPushButton *m_fazerBackup = nullptr;
    QPushButton *m_fechar = nullptr;
    QTimer *m_timer = nullptr;
};
