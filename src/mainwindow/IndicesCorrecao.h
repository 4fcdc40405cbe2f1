#pragma once

// The monthly monetary-correction index file: one month a line, "year,month,integer,fraction"
// (the value's decimal comma doubles as a field separator), from the program folder or
// from the site.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace IndicesCorrecao {

struct Linha
{
    QString ano;
    QString mes;
    QString indice; // with its decimal comma, as the file writes it
};

struct Leitura
{
    QList<Linha> linhas; // the lines read before the first bad one
    bool valido = true;  // false when a line had fewer than four fields
};

inline const QString ArquivoInvalido = QStringLiteral("Arquivo inválido");

// An index value as the grid shows it: no trailing zeros, the decimal comma ("1,0234", "0").
QString textoIndice(double valor);

Leitura interpretar(const QStringList &linhas);

// "bin\atualizacao_monetaria.txt" in the program folder.
QString arquivoLocal();
// The lines of the local file; empty when it cannot be read.
QStringList lerArquivoLocal();

// The download address: the host comes from "[AtualizacaoMonetaria] servidor" of
// "ReDararorara.ini" in the program folder, so that a site move needs no new build.
QUrl enderecoDownload();
// GET of the address; false (and the reason in erro) when it fails.
bool baixar(const QUrl &endereco, QStringList &linhas, QString &erro);

} // namespace IndicesCorrecao
