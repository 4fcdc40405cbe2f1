#include "KxBDados.h"

#include "ConexaoDados.h"
#include "Dialogs.h"

#include <QAbstractItemModel>
#include <QLocale>
#include <QMutexLocker>
#include <cmath>

namespace {

// Floats as the lists show them: general format, up to eight significant digits.
QString generalFloat(double value)
{
    QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 8).toUpper();
}

} // namespace

void TKxBDados::Open(const QString &sql, QString *sqlErro)
{
    QMutexLocker trava(&secaoCriticaDados);
    if (!conexao()->conectado())
        return;
    BusyCursor cursor;
    OpenSql(sql, 2, sqlErro);
}

int TKxBDados::exe(const QString &sql, qint16 nivel, QString *sqlErro)
{
    QMutexLocker trava(&secaoCriticaDados);
    if (!conexao()->conectado())
        return -1;
    BusyCursor cursor;
    // On a query of its own: a walk over this object's result may change each row
    // as it goes, and goes on with the rows it had.
    TcustomDados comando(conexao());
    comando.ExecSql(sql, nivel, sqlErro);
    return comando.linhasAfetadas();
}

void TKxBDados::FillListView(QAbstractItemModel *lista)
{
    QMutexLocker trava(&secaoCriticaDados);
    const int colunas = FieldCount();
    if (!lista || colunas <= 0)
        return;
    if (lista->columnCount() < colunas)
        lista->insertColumns(lista->columnCount(), colunas - lista->columnCount());
    for (First(); !Eof(); Next()) {
        const int linha = lista->rowCount();
        lista->insertRow(linha);
        for (int c = 0; c < colunas; ++c) {
            QString tipo;
            FieldTypeName(c, tipo);
            QString texto;
            if (tipo == QLatin1String("etBoolean"))
                texto = AsBooleanAt(c) ? QStringLiteral("Sim") : QStringLiteral("Não");
            else if (tipo == QLatin1String("etFloat"))
                texto = generalFloat(AsFloatAt(c));
            else
                texto = AsStringAt(c);
            lista->setData(lista->index(linha, c), texto);
        }
    }
}
