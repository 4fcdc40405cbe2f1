#include "Dados.h"

#include "Dialogs.h"

#include <QHash>

void Tdados::exe(const QString &sql, qint16 nivel, QString *sqlErro)
{
    BusyCursor cursor;
    ExecSql(sql, nivel, sqlErro);
}

void Tdados::open(const QString &sql, qint16 nivel, QString *sqlErro)
{
    BusyCursor cursor;
    OpenSql(sql, nivel, sqlErro);
}

namespace RegistroDados {
namespace {

// Class names are found without regard to case.
QString chave(const QString &classe)
{
    return classe.trimmed().toLower();
}

// Built on first use, so the classes of this unit are there whatever the link order.
QHash<QString, Fabrica> &classes()
{
    static QHash<QString, Fabrica> registro{
        {chave(QStringLiteral("Tdados")),
         [](ConexaoDados *c) -> TcustomDados * { return new Tdados(c); }},
        {chave(QStringLiteral("TcustomDados")),
         [](ConexaoDados *c) { return new TcustomDados(c); }},
    };
    return registro;
}

} // namespace

void registrar(const QString &classe, Fabrica fabrica)
{
    classes().insert(chave(classe), std::move(fabrica));
}

bool registrado(const QString &classe)
{
    return classes().contains(chave(classe));
}

TcustomDados *criar(const QString &classe, ConexaoDados *conexao)
{
    const auto fabrica = classes().value(chave(classe));
    return fabrica ? fabrica(conexao) : nullptr;
}

} // namespace RegistroDados
