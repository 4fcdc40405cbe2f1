#pragma once

// The register of occurrence categories "Tipo de Ocorrência" and the picker
// "Selecionar Tipo Ocorrência" of the report parameters. The eight categories the
// system brings are listed first and cannot be renamed or deleted here.

#include <QDialog>
#include <memory>

class QPushButton;
class QTreeWidget;
class TDadosSeguranca;
class TSacado;

class TFormTipoOcorrencia : public QDialog
{
    Q_OBJECT

public:
    static constexpr int CategoriasDoSistema = 8;

    // The operations run as usuario; without one, as the session's user.
    explicit TFormTipoOcorrencia(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);
    ~TFormTipoOcorrencia() override;

    void carregarTipos();

    QTreeWidget *ListView1;
    QPushButton *Button2, *Button1, *Button3;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Button2Click();
    void ListView1DblClick();
    void Button1Click();
    // The selected row when it may be changed; -1 otherwise (after the warning).
    int linhaAlteravel(const QString &recusa) const;
    // Shows a refusal, or lists the categories again.
    void concluir(const QStringList &resultado);

    TDadosSeguranca *m_usuario;
    std::unique_ptr<TSacado> m_sacado;
};

class TFormSelecionarTipoOcorrencia : public QDialog
{
    Q_OBJECT

public:
    // Lists the categories as they are now.
    explicit TFormSelecionarTipoOcorrencia(QWidget *parent = nullptr);

    // Of the selected row; empty and "0" without one.
    QString descricaoSelecionada() const;
    QString idSelecionado() const;

    QTreeWidget *ListView1;
    QPushButton *Button1, *Button2;
};
