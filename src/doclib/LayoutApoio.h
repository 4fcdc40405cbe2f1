#pragma once

// What the document layouts share: the item's variables and slip as printed, and
// the ways a text is put into a box (cut, shrunk or wrapped) on a Tela.

#include "KxXmlPadrao.h"
#include "Tela.h"

#include <QStringList>

namespace LayoutApoio {

using Variaveis = TKxXmlPadrao::Variaveis;
using Documento = TKxXmlPadrao::Documento;
using Item = TKxXmlPadrao::Item;

constexpr double Rotulo = 5; // caption size, points
constexpr double Valor = 8;  // value size, points

QString procurar(const Variaveis &vars, const QString &nome);
bool existe(const Variaveis &vars, const QString &nome);
// The lines of a text, whatever its line breaks.
QStringList linhas(const QString &texto);
QString bytes(const QByteArray &b);
// Lines no wider than the width: words wrapped, a word longer than the line cut.
QStringList quebrar(const QString &texto, double largura, double pontos, Face face);
// The size, from the largest down to the smallest, at which the text fits the
// width on one line; the smallest when none does.
double ajustar(const QString &texto, double largura, double maior, double menor, Face face);

// One line in a box of that width, cut when longer.
void valor(Tela &t, double x, double y, double largura, const QString &texto, double pontos = Valor,
           Face face = Face::Normal, Alinhamento al = Alinhamento::Esquerda);
// A field box's caption at its top left.
void rotulo(Tela &t, double x, double y, const QString &texto);
// A text wrapped into a box from the baseline y down, at most `maximo` lines;
// answers the number of lines written.
int paragrafo(Tela &t, double x, double y, double largura, const QString &texto, double pontos, Face face,
              double passo, int maximo);

struct Trecho
{
    QString texto;
    Face face = Face::Normal;
};
// Texts wrapped into a box whose top is y, each starting on a new line, at the
// largest size from `maior` down to `menor` at which every line fits the box's
// height; nothing is cut but, at the smallest size, the lines below the box.
void bloco(Tela &t, double x, double y, double largura, double altura, const QList<Trecho> &trechos,
           double maior, double menor);

// Everything one item needs, with the slip's fields as printed.
struct Dados
{
    const Documento &doc;
    const Item &item;

    QString var(const QString &nome) const;
    bool temBoleto() const { return item.boleto.has_value(); }
    const TBoletoNumerado &b() const { return *item.boleto; }
    const TKxBoleto &d() const { return *item.dadosBoleto; }

    QString codigoBanco() const;
    QString vencimento() const;
    QString valor() const;
    QString processamento() const;
    // The beneficiary's name as the caller gave it (with its CNPJ when the program
    // prints it there).
    QString cedente() const;
    // The name followed by the CNPJ, unless the name already carries it.
    QString cedenteComCnpj() const;
    // The beneficiary's address on one line.
    QString enderecoCedente() const;
    QString localPagamento() const;
    QString especieDoc() const;
    // The payer's name followed by the CPF/CNPJ, formatted.
    QString pagador() const;
    QString avalista() const;
    // The composition of the charge, lines of description and amount.
    QString composicao() const;
    // The rest of the body: the model text with its placeholders filled, then the
    // statement of pending charges.
    QString corpo() const;
    QString anuncio() const;
    bool jatoDeTinta() const;
};

} // namespace LayoutApoio
