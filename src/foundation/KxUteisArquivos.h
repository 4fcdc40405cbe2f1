#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QObject;

// Files, folders, processes and the database server. Windows-style relative names
// ("DB\x") are taken from the program's folder, as everywhere in the program.
namespace KxUteis {

// Files (not folders) of the folder matching the mask ("*.*" is every file), with
// full paths; with subpastas also those one level down; with tamanhos each entry is
// path=megabytes with up to four decimals and ',' as separator.
void FindFiles(const QString &pasta, const QString &mascara, QStringList &lista, bool subpastas,
               bool tamanhos);
void ListSubfolders(const QString &pasta, QStringList &lista, bool comCaminho);
// Every file of the folder goes, sub-folders stay; failures are ignored.
void DeleteFilesInFolder(const QString &pasta);
bool CopyFileNoOverwrite(const QString &origem, const QString &destino);
// Last write in UTC; invalid when the file cannot be read.
QDateTime FileDate(const QString &arquivo);
qint64 FileSizeOf(const QString &arquivo);
// Executables here carry no version resource: always empty.
QString FileVersionText(const QString &arquivo);
// "ALLUSERSPROFILE", "APPDATA", "DESKTOP", "MYDOCUMENTS", "FONTS", "PROGRAMFILES",
// "ALLUSERSDESKTOP" in any case; anything else throws KxError.
QString SpecialFolder(const QString &nome);
// No drive letters here: the root's '/'.
QChar WindowsDriveLetter();
// 2: never the old 9x family.
int WindowsPlatform();
// The file system id of the drive (a path here; '/' for a letter) as eight
// upper-case hex digits; empty when it cannot be read.
QString VolumeSerial(const QString &drive);

// Starts programa with the parameters as a new process group; with aguardar returns
// when it has ended. A start failure is silent. The show mode has no meaning here.
void RunProgram(const QString &programa, const QString &parametros, int modoJanela, bool aguardar);
// Opens a document, folder or address with the desktop's handler; a program is started.
void OpenDocument(const QString &arquivo, const QString &parametros, const QString &pasta);
// Processes of this user only, matched by executable file name or whole path without
// regard to case ("PROGRAMA.EXE" also matches an executable named "programa").
bool KillProcess(const QString &executavel);
int CountProcesses(const QString &executavel);
// The names of the matching processes, each followed by "; ".
QString ListProcesses(const QString &executavel);
// Every window of the program lives in this process: ends it.
void KillWindowProcess(const QObject *janela);
// Above one second it keeps handling events; must then run on the main thread.
void Delay(double segundos);
quint32 TickCount();

// The database server. A local file is opened by the embedded engine in-process and
// needs no server; only "host:path" needs one.
void StartDatabaseServer(const QString &pasta, const QString &porta);
// Windows kept the services file path in its registry; here it is always /etc/services.
void FixServicesPath();
// True when the embedded Firebird engine is installed, so local files open in-process.
bool IsEmbeddedServer();
// True unless an old client library "gds32.dll" of the wrong version lies beside the program.
bool ClientLibraryIsV2();
// True when the database can be reached: a local name needs the embedded engine, a
// "host[/port]:path" a Firebird server answering on that port (the given one, else 3050).
bool DatabaseServerReachable(const QString &banco, const QString &porta = QString());

// The text of section "[secao]" of the ".sbh" file beside the given name, up to the
// next "[" line; empty when missing. With quebrar it is wrapped at 50 columns.
QString ReadSchemaSection(const QString &secao, const QString &arquivo, bool quebrar);

} // namespace KxUteis
