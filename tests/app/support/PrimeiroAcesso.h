#pragma once

// The program's first run on an empty DB/ folder as a clerk answers it: the
// login, then the first-run wizard's company and bank-account steps. No customer
// is registered there: the wizard is left at its customers' step.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TFormPrincipal;

struct DadosPrimeiroAcesso
{
    QString cnpj, nome, fantasia, endereco, cidade, uf;
    QString banco, descricao, agencia, conta, inicio, carteira;
};

// Runs the main window's activation until the wizard is closed; the steps seen,
// in order ("login", "empresa", "conta", "escolha", "clientes"). `aoMostrar` sees
// each window once filled, before its button is pressed (to grab a picture).
QStringList primeiroAcesso(TFormPrincipal &janela, const DadosPrimeiroAcesso &dados,
                           const std::function<void(QWidget *, const char *)> &aoMostrar = {});
