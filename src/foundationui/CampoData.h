#pragma once

#include "CampoVerificado.h"

#include <QDate>

class QToolButton;

// A date field: typed as dd/mm/yyyy ("5/3/12", "05032012" and "050312" are read
// too and shown again as 05/03/2012 on leaving the field), or chosen on the
// calendar that the "..." button inside the field opens (the date picker of the
// dialog layer). A text that is no date paints the field light yellow. The
// parameter sets take it as a date edit.
class CampoData : public CampoVerificado
{
    Q_OBJECT

public:
    explicit CampoData(QWidget *parent = nullptr);

    // The date typed or chosen; a null date when the field is blank or holds no date.
    QDate data() const;
    // A null date blanks the field.
    void setData(const QDate &data);

    QToolButton *botaoCalendario() const { return m_botao; }
    // Opens the calendar on the date of the field (today when there is none); the
    // chosen date replaces the text, cancelling leaves it alone.
    void escolherNoCalendario();

signals:
    // A date was chosen on the calendar.
    void dataEscolhida(const QDate &data);

protected:
    bool valido() const override;
    QString esperado() const override { return QStringLiteral("uma data válida"); }
    void resizeEvent(QResizeEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void formatar();

    QToolButton *m_botao = nullptr;
};
