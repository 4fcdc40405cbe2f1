#pragma once

// "Desfazer remessa": takes back a remittance whose file never reached the bank.
// Each charge it carried returns to what it was before it: an entry waits for the
// next remittance again, a write-off is queued again, and a charge closed since
// whose entry only that remittance carried needs no write-off at all. The
// remittance's number is dropped with it (its REMESSA row): it is never taken back
// twice, and never handed out again (the generator is past it), so a write-off it
// queued again, which keeps that number, is never taken for another remittance's.
// Decided on the rows as stored, inside the writing transaction; a
// remittance the bank answered for (an entry confirmed or rejected, a slip the bank
// settled) was received, and is not taken back.

#include <QList>
#include <QMap>
#include <QStringList>

class ConexaoDados;
class TDadosSeguranca;

class TDesfazerRemessa
{
public:
    enum class Efeito {
        EntradaAguarda, // its entry waits for the next remittance again
        BaixaAguarda,   // its write-off waits for the next remittance again
        SemBaixa,       // closed since; the bank never had its slip: nothing to send
        SegueRegistrada,// reopened since its write-off went out: the bank still holds the slip
        Respondida,     // the bank answered for it: it received the remittance
        Mantida,        // nothing the remittance did to it is left: stays as it is
        VencimentoAguarda, // its new due date waits for the next remittance again
    };
    struct Destino
    {
        Efeito efeito;
        int statusRemessa;  // FL_REMESSASTATUS_RECB it takes
        bool mantemNumero;  // NM_REMESSA_RECB stays (the bank holds the slip), else 0
    };
    // What taking back the remittance that carried a charge does to it, from the
    // charge's stored status (FL_STATUS_RECB) and remittance status
    // (FL_REMESSASTATUS_RECB), as the table of SituacaoBanco moves it
    // (RemessaDevolvida): the one decision of this class.
    static Destino aoDesfazer(int statusCobranca, int statusRemessa);

    // nullptr: the shared connection. The user needs right 28 and writes the audit.
    explicit TDesfazerRemessa(TDadosSeguranca *usuario, ConexaoDados *conexao = nullptr);

    // The question that says what taking back remittance `numero` would do now (in
    // "alerta"), or why it cannot be taken back ("msg_erro").
    QStringList pergunta(int numero);
    // Takes the remittance back; "alerta" says what was done to which charges.
    QStringList desfazer(int numero);

private:
    // The remittance's charges as stored, by what taking it back does to each.
    struct Linha
    {
        qint64 id, status, statusRemessa;
    };
    struct Cobrancas
    {
        bool existe = false;
        QList<Linha> linhas;
        QMap<Efeito, QStringList> ids;
    };
    Cobrancas ler(int numero);
    static QString recusa(int numero, const Cobrancas &cobrancas);
    static QString efeitos(const Cobrancas &cobrancas, bool feitos);

    TDadosSeguranca *m_usuario;
    ConexaoDados *m_conexao;
};
