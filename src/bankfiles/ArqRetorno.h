#pragma once

// "Arquivo retorno": opens bank return files, lists one row per event and settles,
// confirms, rejects or reverses the charges they name; processed files can be
// archived per company.

#include "RetornoLinha.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TServicosJanelaPrincipal;

class TFormArqRetorno : public QDialog
{
    Q_OBJECT

public:
    explicit TFormArqRetorno(TServicosJanelaPrincipal &principal, QWidget *parent = nullptr);
    ~TFormArqRetorno() override;

    // Reads one file and appends its rows; raises KxError when the file is refused.
    void lerArquivoRetorno(const QString &nomeArquivo);
    // Clears the list and reads the files in order; a refused file is shown and
    // ends the reading. False when a file was refused.
    bool abrirArquivos(const QStringList &arquivos);

    void Button1Click(); // "Abrir arquivos"
    void Button5Click(); // "Abrir processados"
    void Button2Click(); // "&Liquidar"
    void Button3Click(); // "&Estornar"

    const QList<TLinhaRetorno> &linhas() const { return m_linhas; }
    QStringList arquivosSelecionados() const { return m_selecionados; }

    // The per-company settings file: [arqret] diretorio.
    QString iniEmpresa() const;
    QString lerIniEmpresa() const;
    void gravarIniEmpresa(const QString &diretorio) const;

    QSpinBox *SpDiaCredito = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QCheckBox *cbxSalvarProcessador = nullptr;
    QTreeWidget *ListView1 = nullptr;

protected:
    void done(int resultado) override;

private:
    void mostrarLinhas();
    void arquivarSelecionados();

    TServicosJanelaPrincipal &m_principal;
    QList<TLinhaRetorno> m_linhas;
    QStringList m_selecionados;
};
