#pragma once

#include <QString>
#include <QStringList>

class ConexaoDados;
class TEmpresa;

// The company entries of the main window: one line per active company of the open
// database, then the fixed last entry that registers a new company.
struct EntradasEmpresas
{
    static inline const QString NovaEmpresa = QStringLiteral("Adicionar nova empresa...");

    QStringList nomes; // ST_NOMEREF_EMP; the selector's items
    QStringList ids;   // ID_EMPRESA_EMP
    QStringList md5s;  // ST_MD5_EMP
    QStringList cnpjs; // ST_CGC_EMP
    // The first company's address block (reference name, address, CEP, city/state).
    QString enderecoCedente;

    int quantidadeEmpresas() const { return int(ids.size()) - 1; }

    // Reads the active companies through empresa (whose lists of security codes and
    // nicknames it fills): a company without a security code gets a new one,
    // stored enciphered when the company keeps its fields so; each company's name
    // is remembered in "DB\DBFiles.ini" under its file name; the ".udl" copy of the
    // first company is made when missing.
    static EntradasEmpresas carregar(TEmpresa &empresa);
};

// Makes the company of that id current on empresa, as the company selector does:
// its id and settings are loaded and its fields copied. False when there is no
// such company.
bool tornarEmpresaAtual(TEmpresa &empresa, const QString &idEmpresa);
