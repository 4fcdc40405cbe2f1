#pragma once

// The messages of "Enviar boletos por e-mail", one per charge. Each is made from
// the charge and its customer as stored at that moment: the recipient, the name,
// the amount, the due date, the portal login and password and the attached slip
// all come from the same stored rows, never from the copy a list read earlier
// (the customer's e-mail may have been corrected, the charge edited, by this
// clerk or another, since the list was loaded).

#include "CobrancaClass.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ConexaoDados;

class EnvioBoletos
{
public:
    // The message page chosen in the window.
    struct Pagina
    {
        QString assunto, texto, copiaOculta, rodape;
    };

    struct Resumo
    {
        int sucessos = 0;
        int falhas = 0;         // the customers without e-mail among them
        QStringList semEmail;   // "Cobrança #id (customer)" of those without e-mail
        QStringList semBoleto;  // the charges no longer open
        QStringList semNumeroDoBanco; // the slips whose bank has not given their number yet
        QStringList naoEnviadas; // "Cobrança #id (customer): why" of the other failures
        // What the clerk is told at the end.
        QString mensagem() const;
    };

    explicit EnvioBoletos(Pagina pagina, ConexaoDados *conexao = nullptr);

    // Called with the number of charges handled so far.
    std::function<void(int)> passo;

    // Queues the messages of the charges, in the order given.
    Resumo enviar(const QList<int> &idsCobrancas);

    // The page's text with the placeholders of one charge filled in.
    static QString corpo(const QString &texto, const _TDado &cobranca, const QString &link, const QString &login,
                         const QString &senha);

private:
    enum class Desfecho { Enfileirada, SemEmail, SemBoleto, Falha };
    Desfecho enviarUma(int idCobranca, Resumo &resumo);

    Pagina m_pagina;
    ConexaoDados *m_conexao;
};
