#pragma once

// Bank files built field by field at the positions of their layouts.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// One fixed-width line, blank until fields are put in (1-based positions).
class LinhaFixa
{
public:
    explicit LinhaFixa(int colunas) : m_bytes(colunas, ' ') {}
    LinhaFixa &em(int posicao, const QByteArray &texto)
    {
        m_bytes.replace(posicao - 1, texto.size(), texto);
        return *this;
    }
    // An amount in cents, right-aligned with zeros in the width.
    LinhaFixa &valor(int posicao, int largura, qint64 centavos)
    {
        return em(posicao, QByteArray::number(centavos).rightJustified(largura, '0'));
    }
    operator QByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Writes the lines closed by CR LF; answers the file's path.
inline QString gravarArquivo(const QString &pasta, const QString &nome, const QList<QByteArray> &linhas)
{
    const QString caminho = QDir(pasta).filePath(nome);
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        for (const QByteArray &l : linhas)
            f.write(l + "\r\n");
    return caminho;
}

// CNAB240 of bank 104 (segments T and U).
namespace Cnab240Caixa {

inline QByteArray cabecalho(const QByteArray &data = "15032024")
{
    return LinhaFixa(240).em(1, "10400000").em(143, "2").em(144, data);
}
inline QByteArray lote() { return LinhaFixa(240).em(1, "10400011").em(9, "T"); }
inline QByteArray fimLote() { return LinhaFixa(240).em(1, "10400015"); }
inline QByteArray fimArquivo() { return LinhaFixa(240).em(1, "10499999"); }

inline QByteArray segmentoT(const QByteArray &codigo, const QByteArray &nossoNumero, qint64 face,
                            const QByteArray &seuNumero = {}, const QByteArray &motivo = {},
                            qint64 tarifa = 0)
{
    return LinhaFixa(240)
        .em(1, "10400013")
        .em(14, "T")
        .em(16, codigo)
        .em(39, nossoNumero)
        .valor(82, 15, face)
        .em(106, seuNumero)
        .valor(199, 15, tarifa)
        .em(214, motivo);
}

inline QByteArray segmentoU(qint64 pago, const QByteArray &ocorrencia, const QByteArray &credito)
{
    return LinhaFixa(240).em(1, "10400013").em(14, "U").valor(78, 15, pago).em(138, ocorrencia).em(146, credito);
}

} // namespace Cnab240Caixa

// CNAB400 with the bank code at 77 (bank 001's detail positions).
namespace Cnab400 {

inline QByteArray cabecalho(const QByteArray &banco = "001", const QByteArray &data = "150324")
{
    return LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(77, banco).em(95, data);
}
inline QByteArray fim() { return LinhaFixa(400).em(1, "9"); }

struct Detalhe
{
    QByteArray codigo = "06";
    QByteArray nossoNumero;
    QByteArray seuNumero;
    QByteArray ocorrencia = "250324";
    QByteArray credito = "270324";
    qint64 face = 10000;
    qint64 pago = 10000;
    qint64 tarifa = 0;
    QByteArray motivo;

    // Bank 001: nosso número 63-73, tariff 182-188, credit date 176-181.
    QByteArray banco001() const
    {
        return LinhaFixa(400)
            .em(1, "1")
            .em(63, nossoNumero)
            .em(81, motivo)
            .em(109, codigo)
            .em(111, ocorrencia)
            .em(117, seuNumero)
            .valor(153, 13, face)
            .em(176, credito)
            .valor(182, 7, tarifa)
            .valor(254, 13, pago);
    }
    // Other banks: tariff 176-188, credit date 296-301.
    QByteArray outros() const
    {
        return LinhaFixa(400)
            .em(1, "1")
            .em(63, nossoNumero)
            .em(81, motivo)
            .em(109, codigo)
            .em(111, ocorrencia)
            .em(117, seuNumero)
            .valor(153, 13, face)
            .valor(176, 13, tarifa)
            .valor(254, 13, pago)
            .em(296, credito);
    }
};

} // namespace Cnab400
