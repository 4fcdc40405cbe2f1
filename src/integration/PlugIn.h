#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TGlobalInfo;
class TReDararoraraApi;

// A plug-in of the program's own: it reaches the database only through the
// string-command actions (connection data, settings, the data lock) of its API
// object, on the session it was given or made with "conectar". The session stays
// the plug-in's own: the engine runs on a worker thread and must not swap the
// program's.
class TPlugIn
{
public:
    TPlugIn();
    ~TPlugIn();
    TPlugIn(const TPlugIn &) = delete;
    TPlugIn &operator=(const TPlugIn &) = delete;

    // Runs one action with parameters "name=value;name=value"; false, with an
    // empty reply, for an unknown action.
    bool Execute(const QString &action, const QString &parameters, QString &reply);
    // The reply's lines.
    QStringList ExecuteList(const QString &action, const QString &parameters = QString());
    // Logs in on a new connection of the plug-in's own; true when the login went well.
    bool Conectar(const QString &login, const QString &senha, const QString &arquivo);
    bool SetGlobalInfo(TGlobalInfo *info);
    TGlobalInfo *GetGlobalInfo() const;

private:
    std::unique_ptr<TReDararoraraApi> m_api;
};
