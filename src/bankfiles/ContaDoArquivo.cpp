#include "ContaDoArquivo.h"

#include "KxUteisTexto.h"

namespace {

struct Campo
{
    int posicao;
    int tamanho;
};

struct Cabecalho
{
    Campo agencia{0, 0};
    QList<Campo> identificacao;
};

// Where each bank names the beneficiary in its return header, as its layout puts it.
Cabecalho campos(const QString &banco, qsizetype colunas)
{
    const QString b = banco.trimmed();
    const auto e = [&b](const char *codigo) { return b == QLatin1String(codigo); };
    if (colunas == 400) {
        if (e("033") || e("353"))
            return {{27, 4}, {{31, 8}, {39, 8}}}; // agency, account, collection account
        if (e("341"))
            return {{27, 4}, {{33, 6}}}; // agency, account and its DAC
        if (e("041"))
            return {{0, 0}, {{27, 13}}}; // beneficiary code (agency and code)
        if (e("001"))
            return {{27, 4}, {{32, 9}, {150, 7}}}; // agency, account and digit, agreement
        if (e("104"))
            return {{27, 4}, {{31, 6}}}; // agency, beneficiary code
        if (e("237"))
            return {{0, 0}, {{27, 20}}}; // company code
        if (e("748"))
            return {{0, 0}, {{27, 5}}}; // beneficiary code
        if (e("756"))
            return {{27, 4}, {{32, 9}}}; // cooperative, beneficiary code and digit
        return {};
    }
    if (colunas == 240) {
        if (e("033") || e("353"))
            return {{33, 4}, {{38, 10}, {53, 9}}}; // agency, account and digit, beneficiary code
        if (e("341"))
            return {{54, 4}, {{59, 14}}}; // agency, account and DAC
        if (e("104"))
            return {{53, 5}, {{59, 6}}}; // agency, beneficiary code
        // the common layout: agreement 33-52, agency 53-57, account 59-71
        return {{53, 5}, {{59, 13}, {33, 20}}};
    }
    return {};
}

QString digitos(const QByteArray &linha, const Campo &c)
{
    if (c.tamanho <= 0 || linha.size() < c.posicao + c.tamanho - 1)
        return QString();
    return KxUteis::OnlyDigits(QString::fromLatin1(linha.mid(c.posicao - 1, c.tamanho)));
}

QString semZeros(const QString &t)
{
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == QLatin1Char('0'))
        ++i;
    return t.mid(i);
}

// The forms an account's text is written in: its digits whole, and without the
// check digit after a "-".
QStringList formas(const QString &texto)
{
    QStringList f;
    const QString inteiro = semZeros(KxUteis::OnlyDigits(texto));
    if (!inteiro.isEmpty())
        f << inteiro;
    const qsizetype traco = texto.lastIndexOf(QLatin1Char('-'));
    if (traco > 0) {
        const QString sem = semZeros(KxUteis::OnlyDigits(texto.left(traco)));
        if (!sem.isEmpty() && !f.contains(sem))
            f << sem;
    }
    return f;
}

// A field of the header against the forms of the account: whole, or without its
// last one or two digits (the header may carry check digits the account leaves out).
bool igual(const QString &doCabecalho, const QStringList &daConta)
{
    const QString h = semZeros(doCabecalho);
    if (h.isEmpty())
        return false;
    for (const QString &f : daConta)
        if (f == h || (f.size() + 1 == h.size() && h.startsWith(f)) || (f.size() + 2 == h.size() && h.startsWith(f)))
            return true;
    return false;
}

} // namespace

ContaDoArquivo ContaDoArquivo::doCabecalho(const QString &banco, const QByteArray &cabecalho)
{
    const Cabecalho c = campos(banco, cabecalho.size());
    ContaDoArquivo conta;
    conta.agencia = semZeros(digitos(cabecalho, c.agencia)).isEmpty() ? QString() : digitos(cabecalho, c.agencia);
    for (const Campo &campo : c.identificacao) {
        const QString d = digitos(cabecalho, campo);
        if (!semZeros(d).isEmpty())
            conta.identificacao << d;
    }
    return conta;
}

bool ContaDoArquivo::confere(const QString &agenciaConta, const QString &numeroConta, const QStringList &codigos) const
{
    const QStringList agencias = formas(agenciaConta);
    if (!agencia.isEmpty() && !igual(agencia, agencias))
        return false;
    if (identificacao.isEmpty())
        return true;
    // Codes the bank writes with the agency in front (Banrisul's, Bradesco's) are the
    // account's codes after its agency.
    QStringList daConta = formas(numeroConta);
    for (const QString &codigo : codigos)
        daConta << formas(codigo);
    QStringList comAgencia;
    for (const QString &a : agencias)
        for (const QString &f : std::as_const(daConta))
            comAgencia << a + f;
    daConta << comAgencia;
    for (const QString &campo : identificacao)
        if (igual(campo, daConta))
            return true;
    return false;
}
