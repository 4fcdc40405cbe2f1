#include "EmpresasPrincipal.h"

#include "EmpresaClass.h"
#include "IniFile.h"
#include "KxBDados.h"
#include "KxUteisTexto.h"
#include "Paths.h"
#include "PrincipalArquivos.h"
#include "PrincipalUteis.h"
#include "SqlTexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString enderecoDaLinha(TcustomDados &linha)
{
    const auto campo = [&](const char *coluna) { return linha.AsString(QLatin1String(coluna)); };
    return campo("ST_NOMEREF_EMP") + Crlf + campo("ST_ENDERECO_EMP") + QLatin1Char(' ') + campo("ST_COMPLEMENTO_EMP")
           + Crlf + campo("ST_CEP_EMP") + QLatin1Char(' ') + campo("ST_CIDADE_EMP") + QLatin1Char('/')
           + campo("ST_ESTADO_EMP");
}

// The deciphered security code of the current row; a company without one gets a
// new code, kept as the company keeps its fields.
QString chaveSeguranca(TcustomDados &linha)
{
    const bool cifrado = linha.AsInteger(QStringLiteral("FL_CRIPT_EMP")) == 1;
    const QString frase = Principal::fraseSecretaEmpresa();
    QString chave = Principal::decifrarCampoEmpresa(linha.AsString(QStringLiteral("ST_SEGURANCA_EMP")), frase, cifrado);
    if (!chave.isEmpty())
        return chave;
    const QString guardada = Principal::cifrarCampoEmpresa(Principal::gerarCodigoSeguranca(), frase, cifrado);
    // Only this company's row: every other company keeps the code its customers'
    // web passwords are made from.
    Principal::executarSQL(QStringLiteral("UPDATE EMPRESA SET ST_SEGURANCA_EMP=") + SqlTexto::literal(guardada)
                           + QStringLiteral(" WHERE ID_EMPRESA_EMP=")
                           + SqlTexto::literal(linha.AsString(QStringLiteral("ID_EMPRESA_EMP"))));
    return Principal::decifrarCampoEmpresa(guardada, frase, cifrado);
}

void copiarUdl(const QString &cnpj)
{
    const QDir programa(Paths::programDir());
    const QString origem = programa.filePath(QStringLiteral("empresa_1.udl"));
    const QString destino = programa.filePath(QStringLiteral("empresa_") + cnpj + QStringLiteral(".udl"));
    if (!QFileInfo::exists(destino) && QFileInfo::exists(origem))
        QFile::copy(origem, destino);
}

} // namespace

EntradasEmpresas EntradasEmpresas::carregar(TEmpresa &empresa)
{
    EntradasEmpresas entradas;
    empresa.listarEmpresasAtivas();
    if (!empresa.Eof())
        entradas.enderecoCedente = enderecoDaLinha(empresa);
    empresa.chavesSeguranca.clear();
    empresa.apelidos.clear();
    QDir().mkpath(Paths::resolve(QStringLiteral("DB\\")));
    IniFile nomesArquivos(Paths::resolve(QStringLiteral("DB\\DBFiles.ini")));

    for (; !empresa.Eof(); empresa.Next()) {
        const QString nomeref = empresa.AsString(QStringLiteral("ST_NOMEREF_EMP"));
        const QString cnpj = empresa.AsString(QStringLiteral("ST_CGC_EMP"));
        entradas.nomes << nomeref;
        entradas.ids << empresa.AsString(QStringLiteral("ID_EMPRESA_EMP"));
        entradas.md5s << empresa.AsString(QStringLiteral("ST_MD5_EMP"));
        entradas.cnpjs << cnpj;
        empresa.chavesSeguranca << chaveSeguranca(empresa);
        empresa.apelidos << KxUteis::UpperCaseLatin(empresa.AsString(QStringLiteral("ST_APELIDO_EMP")));
        nomesArquivos.writeString(PrincipalArquivos::nomeArquivoEmpresa(cnpj), QStringLiteral("name"), nomeref);
    }

    entradas.nomes << NovaEmpresa;
    entradas.ids << QString();
    entradas.md5s << QString();
    entradas.cnpjs << QString();
    empresa.chavesSeguranca << QString();
    empresa.apelidos << QString();

    if (entradas.quantidadeEmpresas() > 0)
        copiarUdl(entradas.cnpjs.first());
    return entradas;
}

bool tornarEmpresaAtual(TEmpresa &empresa, const QString &idEmpresa)
{
    TKxBDados dados(empresa.conexao());
    dados.OpenSimple(QStringLiteral("SELECT * FROM EMPRESA WHERE ID_EMPRESA_EMP=") + SqlTexto::literal(idEmpresa));
    if (dados.Eof())
        return false;
    // The whole company becomes current, its id and settings too: every window that
    // asks the session for its company (the treasury's accounts, the charges) gets
    // this one from now on, also one the first-run wizard has just registered.
    // The nicknames stay the selector's list, one per company in upper case.
    const QStringList apelidos = empresa.apelidos;
    empresa.carregarEmpresa(idEmpresa.toInt());
    empresa.apelidos = apelidos;
    const struct
    {
        const char *coluna;
        QString TEmpresa::*campo;
    } campos[] = {
        {"ST_CGC_EMP", &TEmpresa::cgc},           {"ST_NOME_EMP", &TEmpresa::nome},
        {"ST_NOMEREF_EMP", &TEmpresa::nomeref},   {"ST_EMAIL_EMP", &TEmpresa::email},
        {"ST_TELEFONE_EMP", &TEmpresa::telefone}, {"ST_ENDERECO_EMP", &TEmpresa::endereco},
        {"ST_COMPLEMENTO_EMP", &TEmpresa::complemento}, {"ST_CIDADE_EMP", &TEmpresa::cidade},
        {"ST_ESTADO_EMP", &TEmpresa::estado},     {"ST_CEP_EMP", &TEmpresa::cep},
        {"ST_INSCRICAO_EMP", &TEmpresa::inscricaomunicipal},
    };
    for (const auto &c : campos)
        empresa.*c.campo = dados.AsString(QLatin1String(c.coluna));
    return true;
}
