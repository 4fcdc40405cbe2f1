#pragma once

// Preview of a report document, as the system's HTML rendering, with printing.

#include <QDialog>

class QTextBrowser;
class QPushButton;

class JanelaVisualizacao : public QDialog
{
    Q_OBJECT
public:
    explicit JanelaVisualizacao(const QString &documento, QWidget *parent = nullptr);

    QTextBrowser *texto() const { return m_texto; }
    QPushButton *botaoImprimir() const { return m_imprimir; }

private:
    void imprimir();

    QTextBrowser *m_texto;
    QPushButton *m_imprimir;
    bool m_horizontal = false;
};
