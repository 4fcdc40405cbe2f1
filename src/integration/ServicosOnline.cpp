/*
 * Default answers read the EMPRESA table, unless instalar has put another implementation in place.
 * Each answer is one or two queries through daEmpresa. The answers for the selected company first
 * take the first active company's id, and return empty when there is none.
 */
#include "ServicosOnline.h"

#include "KxUteisTexto.h"
#include "SqlTexto.h"
#include "customDados.h"

namespace {

// Not owned; read on every instancia call.
TServicosOnline *instalado = nullptr;

} // namespace

QString TServicosOnline::daEmpresa(const QString &id, const QString &coluna)
{
    TcustomDados d;
    // The id is quoted as a literal; the column name goes in as given.
    d.OpenSql(QStringLiteral("SELECT FIRST 1 %1 FROM EMPRESA WHERE %2 ORDER BY ID_EMPRESA_EMP")
                  .arg(coluna, id.isEmpty() ? QStringLiteral("COALESCE(FL_DESATIVAR_EMP, 0)=0")
                                            : QStringLiteral("ID_EMPRESA_EMP=") + SqlTexto::literal(id)));
    return d.Eof() ? QString() : d.AsStringAt(0);
}

QString TServicosOnline::idEmpresaSelecionada() const
{
    return daEmpresa(QString(), QStringLiteral("ID_EMPRESA_EMP"));
}

QString TServicosOnline::md5PrimeiraEmpresa() const
{
    return daEmpresa(QString(), QStringLiteral("ST_MD5_EMP"));
}

QString TServicosOnline::md5EmpresaSelecionada() const
{
    const QString id = idEmpresaSelecionada();
    return id.isEmpty() ? QString() : daEmpresa(id, QStringLiteral("ST_MD5_EMP"));
}

QString TServicosOnline::apelidoEmpresaSelecionada() const
{
    const QString id = idEmpresaSelecionada();
    return id.isEmpty() ? QString() : KxUteis::UpperCaseLatin(daEmpresa(id, QStringLiteral("ST_APELIDO_EMP")));
}

TServicosOnline &TServicosOnline::instancia()
{
    // Built on first use and returned whenever nothing is installed.
    static TServicosOnline doBanco;
    return instalado ? *instalado : doBanco;
}

void TServicosOnline::instalar(TServicosOnline *servicos)
{
    instalado = servicos;
}
