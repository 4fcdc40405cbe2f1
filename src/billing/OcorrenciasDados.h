#pragma once

// What the occurrence windows read and write besides the customer operations:
// the letter models of the occurrence book (OCORRENCIAS_MODELO, texts stored with
// the brace-token escaping), an entry's markers, the customer found by a typed
// code and the customer block a letter carries. Reads raise the data layer's
// error; model writes answer false when the statement failed.

#include <QDate>
#include <QList>
#include <QString>

struct ModeloOcorrencia
{
    QString id;
    QString titulo;
    QString carta; // unescaped
};

struct MarcadorOcorrencia
{
    QString id;
    QString nome;
    QString grupo;
    QDate entrada;
};

// A customer as the occurrence windows and letters use it.
struct ClienteOcorrencia
{
    QString id;
    QString nome;
    QString sincro;
    QString telefone;
    QString email;
    QString endereco;
    QString numero;
    QString complemento;
    QString cep;
    QString cidade;
    QString estado;
    QString cgc;

    // Name, street and number, complement, postcode and town: the addressee block.
    QString blocoDestinatario() const;
    // A printed letter goes by post: without a street it goes nowhere.
    bool temEnderecoPostal() const { return !endereco.trimmed().isEmpty(); }
};

namespace OcorrenciasDados {

// By id: an entry stores the position of its model in this list.
QList<ModeloOcorrencia> modelos();
ModeloOcorrencia modelo(const QString &id);
bool inserirModelo(const QString &titulo, const QString &carta);
bool alterarModelo(const QString &id, const QString &titulo, const QString &carta);
bool excluirModelo(const QString &id);

QList<MarcadorOcorrencia> marcadores(const QString &idOcorrencia);
bool limparMarcadores(const QString &idOcorrencia);

// An active customer by its identifier (ST_SINCRO_SAC), else by its id; a code
// read as a number above 0 loses its leading zeros. Empty id when none.
ClienteOcorrencia clientePorCodigo(const QString &codigo, const QDate &hoje);
ClienteOcorrencia cliente(const QString &id);

} // namespace OcorrenciasDados

namespace OcorrenciasDados {
// A memo's text as the occurrence tables store it (line breaks as CR LF, then
// the brace-token escaping), and back.
QString textoGravado(const QString &texto);
QString textoLido(const QString &gravado);
// The reference name of the company letters are sent from (the first company).
QString nomeReferenciaEmpresa();
} // namespace OcorrenciasDados
