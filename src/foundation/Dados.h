#pragma once

#include "customDados.h"

#include <functional>

// A plain database object for code that knows only a class name (the plug-in
// bridge): its runners show the busy cursor.
class Tdados : public TcustomDados
{
public:
    using TcustomDados::TcustomDados;

    void exe(const QString &sql, qint16 nivel = 2, QString *sqlErro = nullptr);
    void open(const QString &sql, qint16 nivel = 2, QString *sqlErro = nullptr);
};

// Data classes created by their class name ("Tdados", "TcustomDados").
namespace RegistroDados {

using Fabrica = std::function<TcustomDados *(ConexaoDados *)>;

void registrar(const QString &classe, Fabrica fabrica);
bool registrado(const QString &classe);
// A new object of that class, owned by the caller; nullptr for an unknown name.
TcustomDados *criar(const QString &classe, ConexaoDados *conexao = nullptr);

} // namespace RegistroDados
