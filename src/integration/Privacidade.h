#pragma once

// "Privacidade": switches the online features off or on for the company. Switching
// them off also asks the online slip service to clear the company's second copies.

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TFormPrivacidade : public QDialog
{
    Q_OBJECT

public:
    static inline const QString TextoOpcao =
        QStringLiteral("Desejo desativar as funcionalidades que usam o servidor da Telmarune (não recom.)");

    explicit TFormPrivacidade(QWidget *parent = nullptr);

    // Writes the choice and, when the features are off, sends the clearing request.
    void done(int resultado) override;

    QPlainTextEdit *mmPolitica;
    QCheckBox *ckDesativar;
    QPushButton *btFechar;

protected:
    void showEvent(QShowEvent *evento) override;
};
