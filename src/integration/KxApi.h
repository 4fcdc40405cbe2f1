#pragma once

// The string-command interface through which plug-ins and the backup engine drive
// the program: an action name and a text of name=value parameters separated by
// ";" go in, a text reply comes out. Actions are looked up by name without regard
// to case in a table that each class of the hierarchy fills; an action name that
// is an object expression ("x:=TBizRelatorio.create()", "x.listarlayouts(gp)",
// "x.free") reaches the scripted objects of KxApiObjetos.h instead.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TFakeClass;
class TGlobalInfo;
class TKxBDados;
class TKxRelatorio;

class TKxApiClass
{
public:
    // arquivoDebug empty: "debug-api.txt" in the maker's debug folder. Entries are
    // written only when that file exists now; the API never creates it.
    explicit TKxApiClass(const QString &arquivoDebug = QString());
    virtual ~TKxApiClass();
    TKxApiClass(const TKxApiClass &) = delete;
    TKxApiClass &operator=(const TKxApiClass &) = delete;

    // Runs one action and answers its reply. An unknown action shows a warning and
    // answers empty. Errors raised inside an action pass on to the caller.
    QString ExecuteAction(const QString &acao, const QString &parametros);

    // The value after the first "=" of the first parameter so named (case
    // ignored); empty when missing. A value is cut at the first ";".
    QString param(const QString &nome) const;

    // True when an action of that name exists (object expressions aside).
    bool temAcao(const QString &acao) const;
    // The session the actions work on: the program's, unless a descendant keeps one of its own.
    virtual TGlobalInfo *sessaoAtual() const;

    QString versao() const { return m_versao; }
    QString arquivoDebug() const { return m_arquivoDebug; }
    bool registrando() const { return m_registrando; }
    // Appends a line of 60 "*" and the text to the debug log, when logging.
    void LogDebug(const QString &texto);

    // Object expressions: true when the name is one (the reply is then set).
    bool objetosAction(const QString &acao);
    void objetosCreate(const QString &nome, const QString &classe, const QString &argumentos);
    QString objetosExecute(const QString &nome, const QString &verbo, const QString &argumentos);
    void objetosFree(const QString &nome);
    TFakeClass *objetosFind(const QString &nome) const;

protected:
    using Acao = std::function<void()>;
    // Makes an action callable by name; a later one of the same name replaces it.
    void publicar(const QString &nome, Acao acao);
    void responder(const QString &texto) { m_resposta = texto; }
    QString resposta() const { return m_resposta; }
    int paramInt(const QString &nome) const;
    bool paramBool(const QString &nome) const;

    // The cursor of the parameter "id"; null for an emptied slot. An id outside
    // the list raises.
    TKxBDados *cursor();
    int adicionarCursor(std::unique_ptr<TKxBDados> cursor);
    // Without ownership: the slot stays empty.
    void liberarCursor(int id);

private:
    void publicarGenericas();
    void publicarRelatorio();
    void publicarCursores();
    TKxRelatorio &relatorio();
    // Runs the cursor action, or answers vazio for an emptied slot.
    void comCursor(const QString &vazio, const std::function<void(TKxBDados &)> &acao);

    QStringList m_parametros;
    QString m_resposta;
    QString m_versao = QStringLiteral("Generic 1");
    std::vector<std::unique_ptr<TKxRelatorio>> m_relatorios;
    std::vector<std::unique_ptr<TKxBDados>> m_cursores;
    std::vector<std::unique_ptr<TFakeClass>> m_objetos;
    QString m_url;
    QString m_arquivoDebug;
    bool m_registrando = false;
    // How many times this object entered secaoCriticaDados without leaving.
    int m_travas = 0;
    QHash<QString, Acao> m_acoes;
};
