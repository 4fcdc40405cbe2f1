#pragma once

#include <QString>
#include <functional>

// One run of a Firebird service (backup, restore, validation) through the client
// library's services API. A local database goes to the embedded engine inside this
// process, so the service reaches a file that this process holds open; "host:path"
// goes to that host's service manager. Every failure raises KxError with the
// server's own text.
class ServicoFirebird
{
public:
    // Each output line of the service, in order.
    using Linha = std::function<void(const QString &)>;

    // "host:path" -> host and path; a local name keeps an empty host.
    static void separarServidor(const QString &banco, QString *servidor, QString *caminho);

    ServicoFirebird(const QString &servidor, const QString &usuario, const QString &senha);
    ~ServicoFirebird();
    ServicoFirebird(const ServicoFirebird &) = delete;
    ServicoFirebird &operator=(const ServicoFirebird &) = delete;

    void backup(const QString &banco, const QString &arquivo, const Linha &linha);
    // One relation at a time, a new database using all space; with substituir an
    // existing file is replaced.
    void restaurar(const QString &arquivo, const QString &banco, bool substituir, const Linha &linha);
    // Modes: 0 read-only check with full record validation; 1 sweep, kill
    // unavailable shadows, ignore checksum errors; 3 mend; any other none.
    void validar(const QString &banco, int modo, const Linha &linha);

private:
    void executar(const QByteArray &pedido, const Linha &linha);

    QString m_servidor;
    QString m_usuario;
    QString m_senha;
};
