#pragma once

#include "EtapasAssistente.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The first-run wizard: walks a new user through the registrations needed before
// the first slips, on this program's path or the web site's. It ends with
// EtapasAssistente::SoftwareConcluido, SiteConcluido or Cancelado; the opener
// starts what follows.
class TFormAssistente : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAssistente(AcoesAssistente &acoes, QWidget *parent = nullptr);

    // The web path at step 1 with the company done (the online-shop action).
    void iniciarSite();
    int etapa() const { return m_etapas.etapa(); }
    const EtapasAssistente &etapas() const { return m_etapas; }

    QStackedWidget *Paineis = nullptr;
    QWidget *Panel1 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *RbSite = nullptr;
    QRadioButton *RbSoftware = nullptr;
    QPushButton *BtCancelar1 = nullptr;

    QWidget *Panel2 = nullptr;
    QList<QLabel *> MarcadoresSoftware;
    QPushButton *BTProximo = nullptr;
    QPushButton *BtCancelar2 = nullptr;
    QPushButton *BtVoltar2 = nullptr;

    QWidget *Panel3 = nullptr;
    QList<QLabel *> MarcadoresSite;
    QPushButton *Button2 = nullptr;
    QPushButton *BtCancelar3 = nullptr;
    QPushButton *BtVoltar3 = nullptr;

private:
    QWidget *montarPainel(const QString &titulo, const QStringList &passos,
                          QList<QLabel *> &marcadores, QPushButton *&proximo,
                          QPushButton *&cancelar, QPushButton *&voltar);
    QPushButton *botaoCancelar(QWidget *painel);
    void escolher(int item);
    void proximo();
    void voltar();
    void mostrar();

    EtapasAssistente m_etapas;
};
