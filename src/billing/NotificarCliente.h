#pragma once

// The letter dialog "Carta para o cliente": the user chooses the letter model, the
// sending company and whether an occurrence is recorded per letter; the letter
// window (a TFormCarta) then prints or e-mails the letters.

#include "ModeloTextoClass.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TFormCarta;

class TFormNotificarCliente : public QDialog
{
    Q_OBJECT

public:
    // nomeJanela names the letter window's own "Gravar ocorrência" setting
    // (section "Carta." + the name).
    TFormNotificarCliente(TFormCarta &janelaCarta, const QString &nomeJanela, QWidget *parent = nullptr);

    // What a letter window calls: shows the dialog modally for it.
    static int abrir(TFormCarta &janelaCarta, const QString &nomeJanela, QWidget *parent);

    void carregarModelos();
    QString idModeloEscolhido() const { return m_idModeloEscolhido; }

    QComboBox *cbModelos;
    QPushButton *EdEditar;
    QPlainTextEdit *MemoCarta;
    QComboBox *cbEmpresa;
    QCheckBox *CheckBox1;
    QPushButton *BTImprimir, *Button1, *Button3, *BTCancelar;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultado) override;

private:
    void cbModelosChange(int indice);
    void carregarTextoModelo();
    void EdEditarClick();
    void produzir(bool imprimir);
    QString secao() const;

    TFormCarta &m_janela;
    QString m_nomeJanela;
    QString m_idModeloEscolhido;
    TDadosModelo m_modelo;
    bool m_carregado = false;
    TModeloTexto m_modelos;
};
