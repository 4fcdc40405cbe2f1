#pragma once

// The objects a plug-in makes by class name through the string-command API. Each
// class registered here lists its operation pairs by name (X with XGp): a table of
// our own stands in for looking methods up at run time.

#include "KxParams.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDadosSeguranca;
class TKxBDados;
class ConexaoDados;

// Lines as replies carry lists: each followed by CR LF.
QString textoDeLinhas(const QStringList &linhas);

// One operation pair: the parameter set it declares and the operation itself.
struct ParOperacao
{
    std::function<TKxParams(TDadosSeguranca *)> declarar;
    std::function<QStringList(const TKxParams &)> executar;
};

// The instance behind a scripted object: its operation pairs by lower-case name.
class ObjetoScript
{
public:
    virtual ~ObjetoScript() = default;
    const QHash<QString, ParOperacao> &pares() const { return m_pares; }

protected:
    void par(const QString &nome, ParOperacao operacao) { m_pares.insert(nome.toLower(), std::move(operacao)); }

private:
    QHash<QString, ParOperacao> m_pares;
};

namespace ClassesScript {
// Makes an instance on the session's connection (null: the shared one).
using Fabrica = std::function<std::unique_ptr<ObjetoScript>(ConexaoDados *)>;
// Registers a class under its name (looked up without regard to case).
void registrar(const QString &classe, Fabrica fabrica);
// Null for a class nobody registered.
std::unique_ptr<ObjetoScript> criar(const QString &classe, ConexaoDados *conexao);
} // namespace ClassesScript

// A business object offering plug-ins the export layouts and saved report
// configurations.
class TBizRelatorio : public ObjetoScript
{
public:
    TBizRelatorio();

    TKxParams listarLayoutsGp(TDadosSeguranca *usuario);
    // Opens the layouts (one when ID_LAYOUTEXPORTACAO_LAE is given) on the set's
    // data object.
    QStringList listarLayouts(const TKxParams &params);
    TKxParams listarRelatoriosPerGp(TDadosSeguranca *usuario);
    QStringList listarRelatoriosPer(const TKxParams &params);
};

// One scripted object: the instance of its class, its name and its own cursor,
// on which the cursor verbs work and the operations open their rows.
class TFakeClass
{
public:
    TFakeClass(const QString &nome, const QString &classe, std::unique_ptr<ObjetoScript> alvo,
               std::unique_ptr<TKxBDados> cursor);
    ~TFakeClass();

    QString nome() const { return m_nome; }
    QString classe() const { return m_classe; }
    TKxBDados *cursor() const { return m_cursor.get(); }

    // A cursor verb ("recordcount", "asstring", "open", ...) or an operation pair
    // of the instance; see the API's object expressions.
    QString executar(const QString &verbo, const QString &argumentos);

private:
    QString executarPar(const QString &verbo, const QString &argumentos);

    std::unique_ptr<ObjetoScript> m_alvo;
    QString m_classe;
    QString m_nome;
    std::unique_ptr<TKxBDados> m_cursor;
};
