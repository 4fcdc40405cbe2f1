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
    // chosen date replaces the text, cancelling leaves it alone. A read-only field
    // opens it only when its date is chosen on the calendar alone.
    void escolherNoCalendario();

    // Read-only to the keyboard, the date chosen on the calendar only.
    void setSoCalendario(bool so);
    bool soCalendario() const { return m_soCalendario; }

signals:
    // A date was chosen on the calendar.
    void dataEscolhida(const QDate &data);

protected:
    bool valido() const override;
    QString esperado() const override { return QStringLiteral("uma data válida"); }
    void resizeEvent(QResizeEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    void formatar();
    bool calendarioDisponivel() const { return !isReadOnly() || m_soCalendario; }

    QToolButton *m_botao = nullptr;
    bool m_soCalendario = false;
};
