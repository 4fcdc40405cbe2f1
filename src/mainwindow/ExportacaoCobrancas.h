#pragma once

// Export of charges by text layouts: a layout is a folder under
// "layout-export-cob" beside the program with the templates "header.txt" (once at
// the top), "reg.txt" (once per charge), "produtos.txt" (once per composition line,
// where "reg.txt" names the field "Produtos") and "trailer.txt" (once at the end).
// Templates hold placeholders {name,width,format,kind} that say which field goes
// there and how it is formatted.

#include "PrincipalTipos.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

struct _TDado;

namespace ExportacaoCobrancas {

// <program folder>/layout-export-cob/
QString pastaLayouts();

// The given path when no such file exists; otherwise the name with the smallest
// number from 1 up added before the extension that names no file.
QString nomeArquivoLivre(const QString &caminho);

// The fields of one charge, in their order, "Produtos" not among them.
TArrayExporta camposExportacao(const _TDado &dado);
// The value of a field; the names compared with a to z in capitals (accented
// letters must match exactly); an unknown name gives an empty text.
QString valorCampoExportacao(const QString &nome, const TArrayExporta &campos);

class Exportacao
{
public:
    // pasta: the layout's folder. The templates are read when first needed; a
    // missing one raises KxError.
    explicit Exportacao(const QString &pasta);

    // The header for the due dates of the exported charges.
    QString cabecalho(const QDate &inicio, const QDate &fim);
    // One charge with its composition lines.
    QString registro(const _TDado &dado);
    QString trailer();
    // The product lines of one charge.
    QString linhasProdutos(const _TDado &dado);

    // The whole file: header, one record per charge and trailer.
    QString exportar(const QList<_TDado> &dados, const QDate &inicio, const QDate &fim);
    // Called with the number of charges written so far.
    std::function<void(int)> progresso;

private:
    QString modelo(const QString &nome);

    QString m_pasta;
};

} // namespace ExportacaoCobrancas
