#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TGlobalInfo;
class TUsuario;

// The login window: the choice of the company database. User and password are fixed
// to SYSDBA and its default password, so every login may upgrade an old schema.
// OK when "&Entrar" was pressed; the caller then logs in with the typed values.
class TFormLogin : public QDialog
{
    Q_OBJECT

public:
    // The maker's address of the link label.
    static inline const QString EnderecoFabricante = QStringLiteral("https://www.telmarune.com.br");
    // The entry that asks for a new, empty company database.
    static inline const QString EntradaNovaEmpresa = QStringLiteral("Nova_empresa");

    explicit TFormLogin(TGlobalInfo *sessao, QWidget *parent = nullptr);

    QString usuarioDigitado() const;
    QString senhaDigitada() const;
    // The display name of the chosen entry.
    QString empresaEscolhida() const;

    // The plug-in library's connection test behind "&Configurações"; without one the
    // button does nothing.
    using TesteConexao = std::function<void()>;
    static void definirTesteConexao(TesteConexao teste);

    QLineEdit *EdUsuario = nullptr;
    QLineEdit *EdSenha = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *BTEntrar = nullptr;
    QPushButton *BTCancelar = nullptr;
    QPushButton *BtTesteConexao = nullptr;
    QLabel *LabelProduto = nullptr;
    QLabel *LabelVersao = nullptr;
    QLabel *LabelEmpresa = nullptr;
    QLabel *LabelLink = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TUsuario *usuario() const;
    void preencherLista();
    void selecaoMudou();
    void entrar();
    void senhaEnter();
    void usuarioEnter();
    void preencherPadrao();

    TGlobalInfo *m_sessao;
};
