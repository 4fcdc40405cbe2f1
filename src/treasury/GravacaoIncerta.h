#pragma once

// A treasury write (an entry, a retention, a transfer) whose commit answer the lost
// connection took while the server could not be asked: it may have been made. The
// window that made it keeps it and looks it up once the server answers, so that the
// clerk is told which, and never writes it twice.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class GravacaoIncerta
{
public:
    // oque: what was written as the clerk knows it, with its article ("o lançamento
    // "Aluguel" no valor de -100,00"); feminino for one said "a ...". gravada asks
    // the server (TTesourariaClass::conferencia()).
    GravacaoIncerta(QString oque, bool feminino, std::function<bool()> gravada);
    // A part of the window's save made on its own (a retention saved from its row):
    // found written, it does not complete the window's save; aoResponder learns the
    // server's answer so the window can take what was written as its own.
    GravacaoIncerta &parcial(std::function<void(bool gravada)> aoResponder);
    bool encerra() const { return !m_parcial; }

    // What the clerk is told when the write ends in doubt.
    QString duvida() const;
    // What the clerk is told on leaving the window with the doubt.
    QString pendente() const;
    // Asks the server: written or not; nothing while it still cannot be asked.
    std::optional<bool> conferir() const;
    // What the clerk is told once the server answered.
    QString resposta(bool gravada) const;
    void responder(bool gravada) const
    {
        if (m_aoResponder)
            m_aoResponder(gravada);
    }

private:
    QString sufixo() const { return m_feminino ? QStringLiteral("a") : QStringLiteral("o"); }
    QString pronome() const { return m_feminino ? QStringLiteral("ela") : QStringLiteral("ele"); }

    QString m_oque;
    bool m_feminino;
    std::function<bool()> m_gravada;
    bool m_parcial = false;
    std::function<void(bool)> m_aoResponder;
};

// The doubts one window holds.
class GravacoesIncertas
{
public:
    void adicionar(const GravacaoIncerta &incerta) { m_itens << incerta; }
    const QList<GravacaoIncerta> &itens() const { return m_itens; }
    // Asks the server about each, in order; those it answers for leave the list and
    // their texts go to *textos. True when one of them that completes the window's
    // save was written.
    bool conferir(QStringList *textos);
    // On leaving the window: tells what the server now answers, and warns of each
    // doubt still open, which must not be forgotten with the window.
    void avisarAoSair();

private:
    QList<GravacaoIncerta> m_itens;
};
