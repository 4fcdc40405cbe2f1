#pragma once

// What the online actions need of the main window: its company selector, the key
// of its first company and its controls. The program installs the main window's;
// without one the answers come from the database (the first active company), which
// is what a plug-in or a window opened on its own sees.

#include <QString>

class TServicosOnline
{
public:
    virtual ~TServicosOnline() = default;

    // The selected company's id; empty when none is selected.
    virtual QString idEmpresaSelecionada() const;
    // ST_MD5_EMP of the first company of the list, of the selected one.
    virtual QString md5PrimeiraEmpresa() const;
    virtual QString md5EmpresaSelecionada() const;
    // ST_APELIDO_EMP of the selected company in capitals.
    virtual QString apelidoEmpresaSelecionada() const;
    // Reloads the company list and selects its last company.
    virtual void recarregarEmpresas() {}
    virtual void habilitarControles(bool) {}

    // The installed one, or the database's; never null.
    static TServicosOnline &instancia();
    // Takes no ownership; nullptr brings back the database's.
    static void instalar(TServicosOnline *servicos);

protected:
    // A column of EMPRESA of the company with that id (the first active one when empty).
    static QString daEmpresa(const QString &id, const QString &coluna);
};
