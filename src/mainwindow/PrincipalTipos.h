#pragma once

// What the main window's unit declares for the windows of several modules: the
// fields of the customer picker's answer, the base of the letter windows, the
// marker holder and the records windows exchange (the bank account among them).

#include "Conta.h"
#include "Currency.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// Mixed into the data windows (the main window among them): the customer picker
// writes its choice into the window that opened it.
class TFormGeral
{
public:
    virtual ~TFormGeral() = default;

    QString texto1;
    QString idSacado;     // the chosen customer's id
    QString textoSacado;  // the text shown in the window's customer box
    QString texto4, texto5;
    QString texto6;       // the selected company's id for the new-charge window
    QString texto7, texto8, texto9;
    qint32 valor = 0;

    // What a window does when its customer filter is cleared.
    void limparSacado()
    {
        idSacado.clear();
        textoSacado.clear();
    }
};

// Base of the windows that produce letters from a model.
class TFormCarta : public TFormGeral
{
public:
    QString carta1, carta2, carta3, carta4, carta5;
    // Set by the letter dialog before it calls one of the two below.
    QString textoCarta;  // the model's text as stored (hex RTF)
    QString textoEmail;  // its plain text
    QString tituloCarta, subtituloCarta;
    QString idEmpresaCarta;
    bool gravarOcorrencia = false;
    int idModeloCarta = 0;
    virtual void imprimirCartas() = 0;
    virtual void enviarCartas() = 0;
};

// The id of a marker (ID_TAG_TAG), held as the object of a marker combo item.
class ITag
{
public:
    explicit ITag(qint32 id) : m_id(id) {}
    qint32 getId() const { return m_id; }

private:
    qint32 m_id;
};

namespace Principal {
inline ITag *criarTag(qint32 id)
{
    return new ITag(id);
}
} // namespace Principal

struct TDadosCNAB
{
    QString documento, nome, endereco, complemento, cep5, cep3, cidade, estado;
};

struct TProduto
{
    QString id;        // ID_PRODUTO_PRD
    QString descricao; // ST_DESCRICAO_PRD
    Currency unitario; // VL_UNITARIO_PRD
};

struct TModelos
{
    QString titulo; // ST_TITULO_MOD
    QString carta;  // ST_CARTA_MOD, brace tokens restored
};

struct TExportaRecord
{
    QString nome;
    QString valor;
};
using TArrayExporta = QList<TExportaRecord>;
