#pragma once

#include <QPointer>
#include <QStringList>
#include <QTabWidget>

#include <QAbstractButton>
#include <QLabel>

// A page control that behaves as a wizard: "next" and "back" buttons, a header and
// an info line per page, disabled pages skipped.
class TKxWizardVCL : public QTabWidget
{
    Q_OBJECT

public:
    static inline const QString TextoProximo = QStringLiteral("&Próximo >>");
    static inline const QString TextoFinalizar = QStringLiteral("&Finalizar");

    explicit TKxWizardVCL(QWidget *parent = nullptr);

    // While set, "next" does nothing and its button is disabled.
    bool NotGoNext() const { return m_naoAvancar; }
    void setNotGoNext(bool valor);
    int step() const { return currentIndex(); }
    void setStep(int pagina) { setCurrentIndex(pagina); }

    // The buttons' clicks run the steps; the back button starts hidden.
    void setBtnNext(QAbstractButton *botao);
    void setBtnBack(QAbstractButton *botao);
    QAbstractButton *btnNext() const { return m_proximo; }
    QAbstractButton *btnBack() const { return m_voltar; }
    // Show the active page's line of HeaderCaption and InfoCaption.
    void setLblHeader(QLabel *rotulo);
    void setLblInfo(QLabel *rotulo);

    // One line per page.
    QStringList HeaderCaption;
    QStringList InfoCaption;

    void avancar();
    void voltar();

signals:
    void OnButtonBackClick();
    // finalState: no page was left to go to (the user pressed "&Finalizar").
    void OnButtonNextClick(bool finalState);

private:
    void mostrarTextos();
    void mostrarVoltar(bool visivel);

    bool m_naoAvancar = false;
    QPointer<QAbstractButton> m_proximo;
    QPointer<QAbstractButton> m_voltar;
    QPointer<QLabel> m_cabecalho;
    QPointer<QLabel> m_info;
};
