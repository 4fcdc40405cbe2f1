/*
 * Provides file, folder, process and database-server helpers on a POSIX system while keeping calls
 * written with Windows names working. Paths go through Paths::resolve first, processes are found
 * by scanning /proc for entries of the current user, and Windows special-folder names map to
 * standard locations. Waiting relies on a monotonic millisecond counter. The database helpers look
 * for a server executable, an embedded engine or an open TCP port. ReadSchemaSection reads
 * bracketed sections from a companion file next to a data file.
 */
#include "KxUteisArquivos.h"

#include "Errors.h"
#include "Paths.h"
#include "Win1252.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

namespace KxUteis {

namespace {

QString nativo(const QString &nome)
{
    return Paths::resolve(nome);
}

QString comBarra(const QString &pasta)
{
    // Adds the slash only when missing, so «/dados» and «/dados/» both become «/dados/».
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

QString megabytes(qint64 bytes)
{
    // Four decimals, then trailing zeros and a bare point are dropped and the point becomes a
    // comma: 1572864 bytes gives «1.5000», then «1,5»; 1048576 gives «1».
    QString texto = QString::number(double(bytes) / 1024.0 / 1024.0, 'f', 4);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

void arquivosDe(const QString &pasta, const QString &mascara, QStringList &lista, bool tamanhos)
{
    QDir dir(pasta);
    // «*.*» becomes «*» so files without an extension are listed too; hidden and system files are
    // included, sorted by name.
    const QString filtro = mascara == QLatin1String("*.*") ? QStringLiteral("*") : mascara;
    const QFileInfoList achados = dir.entryInfoList({filtro}, QDir::Files | QDir::Hidden | QDir::System,
                                                    QDir::Name);
    for (const QFileInfo &info : achados) {
        const QString caminho = comBarra(pasta) + info.fileName();
        // With sizes each entry reads «path=megabytes», as in «/dados/a.txt=1,5».
        lista.append(tamanhos ? caminho + QLatin1Char('=') + megabytes(info.size()) : caminho);
    }
}

struct Processo
{
    pid_t pid;
    QString executavel;
};

// Processes of our own user, with the path of their executable.
QList<Processo> processosDoUsuario()
{
    QList<Processo> lista;
    const uid_t eu = getuid();
    QDir proc(QStringLiteral("/proc"));
    const QStringList entradas = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entrada : entradas) {
        bool numero = false;
        // Only numeric entries of /proc are processes.
        const pid_t pid = entrada.toInt(&numero);
        if (!numero)
            continue;
        const QByteArray base = "/proc/" + entrada.toLatin1();
        struct stat st;
        // The owner of /proc/<pid> tells the process's user; other users' processes are left out.
        if (::stat(base.constData(), &st) != 0 || st.st_uid != eu)
            continue;
        char alvo[4096];
        // readlink does not terminate the text, so its length n is used; processes whose link
        // cannot be read are skipped.
        const ssize_t n = ::readlink((base + "/exe").constData(), alvo, sizeof alvo - 1);
        if (n <= 0)
            continue;
        QString exe = QString::fromLocal8Bit(alvo, n);
        // A replaced or removed executable shows with the 10-character suffix « (deleted)», cut so
        // the name still matches.
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        lista.append({pid, exe});
    }
    return lista;
}

bool corresponde(const QString &executavel, const QString &procurado)
{
    const QString nome = QFileInfo(executavel).fileName();
    QString p = Paths::toNative(procurado);
    // Matches either the full path or the file name, ignoring case.
    if (executavel.compare(p, Qt::CaseInsensitive) == 0 || nome.compare(p, Qt::CaseInsensitive) == 0)
        return true;
    // Names written the Windows way: "programa.exe" is the executable "programa".
    if (p.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        p.chop(4);
        // «programa.exe» is tried again as «programa», against the full path and against the file
        // name.
        return executavel.compare(p, Qt::CaseInsensitive) == 0
               || nome.compare(QFileInfo(p).fileName(), Qt::CaseInsensitive) == 0;
    }
    return false;
}

QList<Processo> processosDe(const QString &executavel)
{
    QList<Processo> achados;
    const QList<Processo> todos = processosDoUsuario();
    for (const Processo &p : todos) {
        if (corresponde(p.executavel, executavel))
            achados.append(p);
    }
    return achados;
}

// Breaks a line after the last blank, tab, '-' or '.' that still fits, never inside quotes.
QString quebrarLinha(const QString &linha, int largura, const QString &quebra)
{
    QString saida;
    qsizetype inicio = 0;
    // Each pass emits one piece of at most about largura characters and repeats while the rest is
    // longer.
    while (linha.size() - inicio > largura) {
        QChar aspa;
        qsizetype corte = -1;
        for (qsizetype i = inicio; i < linha.size(); ++i) {
            const QChar c = linha.at(i);
            // Inside quotes nothing is a break point; an unclosed quote leaves the rest of the
            // line unbroken.
            if (!aspa.isNull()) {
                if (c == aspa)
                    aspa = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                aspa = c;
                continue;
            }
            const bool ponto = c == QLatin1Char(' ') || c == QLatin1Char('\t')
                               || c == QLatin1Char('-') || c == QLatin1Char('.');
            // The last break point before the width is kept; when none is found there, the first
            // one after the width is taken.
            if (ponto && (i - inicio < largura || corte < 0))
                corte = i;
            if (i - inicio >= largura && corte >= 0)
                break;
        }
        // With no break point, or only one at the last character, the rest stays as it is.
        if (corte < 0 || corte + 1 >= linha.size())
            break;
        // The break character stays at the end of the piece: «abc def ghi jkl» at width 10 gives
        // «abc def » then «ghi jkl».
        saida += linha.mid(inicio, corte + 1 - inicio) + quebra;
        inicio = corte + 1;
    }
    return saida + linha.mid(inicio);
}

QString quebrarLinhas(const QString &texto, int largura, const QString &quebra)
{
    QString normal = texto;
    // CR LF and lone CR are both made LF first, so every kind of line break splits the lines.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString saida;
    const QStringList linhas = normal.split(QLatin1Char('\n'));
    for (const QString &linha : linhas)
        saida += quebrarLinha(linha, largura, quebra) + QStringLiteral("\r\n");
    return saida;
}

} // namespace

void FindFiles(const QString &pasta, const QString &mascara, QStringList &lista, bool subpastas,
               bool tamanhos)
{
    const QString raiz = nativo(pasta);
    arquivosDe(raiz, mascara, lista, tamanhos);
    if (!subpastas)
        return;
    const QStringList filhas = QDir(raiz).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                    QDir::Name);
    // Only the direct subfolders are listed, not deeper levels.
    for (const QString &filha : filhas)
        arquivosDe(comBarra(raiz) + filha, mascara, lista, tamanhos);
}

void ListSubfolders(const QString &pasta, QStringList &lista, bool comCaminho)
{
    if (pasta.isEmpty())
        return;
    const QString raiz = nativo(pasta);
    const QStringList filhas = QDir(raiz).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                    QDir::Name);
    for (const QString &filha : filhas)
        lista.append(comCaminho ? comBarra(raiz) + filha : filha);
}

void DeleteFilesInFolder(const QString &pasta)
{
    QDir dir(nativo(pasta));
    // Only files are removed; subfolders stay, and a file that cannot be removed is passed over
    // without error.
    const QStringList arquivos = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &arquivo : arquivos)
        dir.remove(arquivo);
}

bool CopyFileNoOverwrite(const QString &origem, const QString &destino)
{
    const QString alvo = nativo(destino);
    // False when the destination already exists, before any copy is tried.
    if (QFileInfo::exists(alvo))
        return false;
    return QFile::copy(nativo(origem), alvo);
}

QDateTime FileDate(const QString &arquivo)
{
    const QFileInfo info(nativo(arquivo));
    // A missing file gives an invalid date; otherwise the modification time in UTC.
    if (!info.exists())
        return QDateTime();
    return info.fileTime(QFileDevice::FileModificationTime).toUTC();
}

qint64 FileSizeOf(const QString &arquivo)
{
    const QFileInfo info(nativo(arquivo));
    // -1 for a missing path or a folder.
    return info.exists() && info.isFile() ? info.size() : -1;
}

QString FileVersionText(const QString &)
{
    return QString();
}

QString SpecialFolder(const QString &nome)
{
    // Names are matched in upper case; an unknown name throws, and so does a known name whose
    // location is empty.
    const QString n = nome.toUpper();
    QString pasta;
    if (n == QLatin1String("ALLUSERSPROFILE"))
        pasta = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    else if (n == QLatin1String("APPDATA"))
        pasta = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    else if (n == QLatin1String("DESKTOP") || n == QLatin1String("ALLUSERSDESKTOP"))
        pasta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    else if (n == QLatin1String("MYDOCUMENTS"))
        pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    else if (n == QLatin1String("FONTS"))
        pasta = QStandardPaths::writableLocation(QStandardPaths::FontsLocation);
    else if (n == QLatin1String("PROGRAMFILES"))
        pasta = QStringLiteral("/opt");
    else
        throw KxError(QStringLiteral("Não definido constante para o folder ") + nome);
    if (pasta.isEmpty())
        throw KxError(QStringLiteral("Erro ao obter folder especial (2) ") + nome);
    return pasta;
}

QChar WindowsDriveLetter()
{
    return QLatin1Char('/');
}

int WindowsPlatform()
{
    return 2;
}

QString VolumeSerial(const QString &drive)
{
    // A drive text that is not an absolute path, such as «C:», is read as the root «/».
    const QString caminho = drive.startsWith(QLatin1Char('/')) ? drive : QStringLiteral("/");
    struct statvfs info;
    if (::statvfs(QFile::encodeName(caminho).constData(), &info) != 0)
        return QString();
    // The file-system id, cut to 32 bits, printed as 8 upper-case hex digits: 0x1a2b gives
    // «00001A2B»; empty when statvfs fails.
    return QStringLiteral("%1").arg(quint32(info.f_fsid), 8, 16, QLatin1Char('0')).toUpper();
}

void RunProgram(const QString &programa, const QString &parametros, int, bool aguardar)
{
    const QString executavel = nativo(programa);
    const QStringList argumentos = QProcess::splitCommand(parametros);
    // The third argument is not used; without waiting the program runs detached.
    if (!aguardar) {
        QProcess::startDetached(executavel, argumentos);
        return;
    }
    QProcess processo;
    // The child moves to a process group of its own, so signals sent to the caller's group, such
    // as a terminal interrupt, do not reach it.
    processo.setChildProcessModifier([] { ::setpgid(0, 0); });
    processo.start(executavel, argumentos);
    // Waits without limit, but only when the program started.
    if (processo.waitForStarted(-1))
        processo.waitForFinished(-1);
}

void OpenDocument(const QString &arquivo, const QString &parametros, const QString &pasta)
{
    // Texts with «://» are taken as URLs and not resolved as paths.
    const QString caminho = arquivo.contains(QLatin1String("://")) ? arquivo : nativo(arquivo);
    const QFileInfo info(caminho);
    // An executable file is started detached in the given folder; anything else is opened by the
    // desktop's handler.
    if (info.isFile() && info.isExecutable()) {
        QProcess::startDetached(caminho, QProcess::splitCommand(parametros),
                                pasta.isEmpty() ? QString() : nativo(pasta));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(caminho, pasta.isEmpty() ? QString() : nativo(pasta)));
}

bool KillProcess(const QString &executavel)
{
    bool resultado = false;
    bool euMesmo = false;
    const QList<Processo> achados = processosDe(executavel);
    for (const Processo &p : achados) {
        if (p.pid == getpid()) {
            euMesmo = true; // last, or the others would be left running
            continue;
        }
        // The result reflects only the last kill tried, and stays false when nothing matched.
        resultado = ::kill(p.pid, SIGTERM) == 0;
    }
    if (euMesmo)
        resultado = ::kill(getpid(), SIGTERM) == 0;
    return resultado;
}

int CountProcesses(const QString &executavel)
{
    return int(processosDe(executavel).size());
}

QString ListProcesses(const QString &executavel)
{
    QString texto;
    const QList<Processo> achados = processosDe(executavel);
    for (const Processo &p : achados)
        texto += QFileInfo(p.executavel).fileName() + QStringLiteral("; ");
    return texto;
}

void KillWindowProcess(const QObject *)
{
    ::kill(getpid(), SIGTERM);
}

void Delay(double segundos)
{
    // Up to one second is a plain sleep that blocks events; longer waits keep events flowing in
    // steps of 500 ms and may overrun by up to one step, so 2.3 s gives 2300 and ends after about
    // 2500 ms.
    const quint32 espera = quint32(segundos * 1000);
    if (segundos <= 1.0) {
        QThread::msleep(espera);
        return;
    }
    const quint32 inicio = TickCount();
    // Unsigned subtraction keeps the elapsed time correct when TickCount wraps.
    while (TickCount() - inicio < espera) {
        QCoreApplication::processEvents();
        QThread::msleep(500);
    }
}

quint32 TickCount()
{
    timespec agora;
    clock_gettime(CLOCK_MONOTONIC, &agora);
    // Milliseconds of the monotonic clock, truncated to 32 bits, so the counter wraps after about
    // 49.7 days.
    return quint32(quint64(agora.tv_sec) * 1000u + quint64(agora.tv_nsec) / 1000000u);
}

void StartDatabaseServer(const QString &pasta, const QString &porta)
{
    const QString raiz = comBarra(nativo(pasta));
    QString programa;
    // The first executable name found, in this order, is used; without any of them nothing is
    // started.
    for (const char *nome : {"fbserver", "ibserver", "firebird"}) {
        if (QFileInfo(raiz + QLatin1String(nome)).isExecutable()) {
            programa = raiz + QLatin1String(nome);
            break;
        }
    }
    if (programa.isEmpty())
        return;
    // Starts only when no process of that name runs and no embedded engine is installed; the port
    // joins its switch in one argument, as «-ap3050».
    if (CountProcesses(QFileInfo(programa).fileName()) == 0 && !IsEmbeddedServer())
        QProcess::startDetached(programa, {QStringLiteral("-ap") + porta}, raiz);
}

void FixServicesPath()
{
}

bool IsEmbeddedServer()
{
    QStringList raizes;
    const QString firebird = qEnvironmentVariable("FIREBIRD");
    if (!firebird.isEmpty())
        raizes << firebird;
    // Searched in order: the folder named by FIREBIRD, two fixed folders, then each version folder
    // under /usr/lib/<multiarch>/firebird.
    raizes << QStringLiteral("/usr/lib/firebird") << QStringLiteral("/opt/firebird");
    const QStringList multiarch = QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-*")}, QDir::Dirs);
    for (const QString &m : multiarch) {
        const QString base = QStringLiteral("/usr/lib/") + m + QStringLiteral("/firebird");
        const QStringList versoes = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &v : versoes)
            raizes << base + QLatin1Char('/') + v;
    }
    for (const QString &raiz : std::as_const(raizes)) {
        // An engine plugin in a plugins folder means the embedded server is available.
        if (!QDir(raiz + QStringLiteral("/plugins")).entryList({QStringLiteral("libEngine*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

bool ClientLibraryIsV2()
{
    const QString antiga = Paths::findCaseInsensitive(Paths::programDir(), QStringLiteral("gds32.dll"));
    // True when no «gds32.dll» is found in the program folder; otherwise the file's version text
    // decides.
    return antiga.isEmpty() || FileVersionText(antiga).contains(QLatin1String("WI-V2"));
}

bool DatabaseServerReachable(const QString &banco, const QString &porta)
{
    const int doisPontos = banco.indexOf(QLatin1Char(':'));
    // No colon, or a colon at index 0 or 1 as in «C:\dados.fdb», or a leading «/» or «.», means a
    // local database, answered by the embedded check.
    const bool local = doisPontos <= 1 || banco.startsWith(QLatin1Char('/')) || banco.startsWith(QLatin1Char('.'));
    if (local)
        return IsEmbeddedServer();
    QString host = banco.left(doisPontos);
    QString servico = porta.isEmpty() ? QStringLiteral("3050") : porta;
    const int barra = host.indexOf(QLatin1Char('/'));
    // A service after a slash in the host wins over the port argument: «srv/3051:/dados/b.fdb»
    // gives host «srv» and service «3051»; without either, «3050» is used.
    if (barra >= 0) {
        servico = host.mid(barra + 1);
        host = host.left(barra);
    }
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo *enderecos = nullptr;
    if (getaddrinfo(host.toLocal8Bit().constData(), servico.toLocal8Bit().constData(), &dica, &enderecos) != 0)
        return false;
    bool alcancado = false;
    for (addrinfo *e = enderecos; e && !alcancado; e = e->ai_next) {
        // Non-blocking sockets let each address be given at most 3 seconds; the loop stops at the
        // first address that connects.
        const int s = ::socket(e->ai_family, e->ai_socktype | SOCK_NONBLOCK, e->ai_protocol);
        if (s < 0)
            continue;
        if (::connect(s, e->ai_addr, e->ai_addrlen) == 0) {
            alcancado = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{s, POLLOUT, 0};
            int erro = 0;
            socklen_t tamanho = sizeof erro;
            alcancado = ::poll(&p, 1, 3000) == 1
                        && ::getsockopt(s, SOL_SOCKET, SO_ERROR, &erro, &tamanho) == 0 && erro == 0;
        }
        ::close(s);
    }
    freeaddrinfo(enderecos);
    return alcancado;
}

QString ReadSchemaSection(const QString &secao, const QString &arquivo, bool quebrar)
{
    const QFileInfo dado(nativo(arquivo));
    // The section file has the data file's folder and base name with the extension «.sbh».
    const QString caminho = dado.absolutePath() + QLatin1Char('/') + dado.completeBaseName() + QStringLiteral(".sbh");
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString texto = Win1252::toUnicode(f.readAll());
    // A section runs from «[secao]» up to the next line starting with «[», so the last section,
    // with no header after it, is not matched.
    const QRegularExpression expressao(QStringLiteral("\\[") + secao + QStringLiteral("\\](.*?)\\n\\["),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch achado = expressao.match(texto);
    if (!achado.hasMatch())
        return QString();
    QString trecho = achado.captured(1);
    if (trecho.endsWith(QLatin1Char('\r')))
        trecho.chop(1); // the whole line break before the next header stays out
    // Wrapping uses width 50 and «\n\r» as the break inside lines.
    return quebrar ? quebrarLinhas(trecho, 50, QStringLiteral("\n\r")) : trecho;
}

} // namespace KxUteis
