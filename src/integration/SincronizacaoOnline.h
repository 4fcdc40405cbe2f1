#pragma once

// Brings the web's customers (with the recurring charge each subscribed to), charges
// and card payments of the online slip service into the company database, in three
// requests. Known customers are re-activated; unknown customers and charges are made
// through the regular domain operations. The rows of one request are written in one
// transaction, and every row is found again by its web keys (the customer's
// identifier, the charge's online id and nosso número), so a run that stops half-way
// leaves no half-imported row and running again imports nothing twice.

#include <QStringList>

class QWidget;
class TDadosSeguranca;

namespace SincronizacaoOnline {

struct Resultado
{
    int clientes = 0;
    int cobrancas = 0; // -1 when a request failed
    int mensalidades = 0;
    int falhas = 0;    // recurring charges that could not be made
    QStringList log;
};

inline const QString FalhaClientes = QStringLiteral("Sincronismo de clientes falhou.");
inline const QString FalhaCobrancas = QStringLiteral("Sincronização de cobranças falhou.");
inline const QString FormatoInesperado =
    QStringLiteral("O servidor on-line respondeu em um formato inesperado. Nada foi importado desta etapa.");

// The fields of one reply line: every value between double quotes and followed by ";", trimmed.
QStringList campos(const QString &linha);

// The whole run for the first company's key; completa is sent as "FULL".
// usuario: the rights and audit of the charges made (nullptr: none).
Resultado sincronizarOnline(bool completa, TDadosSeguranca *usuario, QWidget *dono = nullptr);

} // namespace SincronizacaoOnline
