#include "ThreadsPrincipal.h"

#include "Paths.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QMetaObject>
#include <QMutexLocker>

QColor CoresEmpresa::proxima(int entradas, bool sessaoAberta, const QColor &atual)
{
    if (entradas == 1 && sessaoAberta)
        return atual == Repouso ? Sinal : Repouso;
    return Repouso;
}

TThrCores::TThrCores(QObject *contexto, Passo passo) : m_contexto(contexto), m_passo(std::move(passo))
{
}

TThrCores::~TThrCores()
{
    parar();
    wait();
}

void TThrCores::parar()
{
    QMutexLocker trava(&m_mutex);
    m_parar = true;
    m_acordar.wakeAll();
}

bool TThrCores::dormir(int ms)
{
    QMutexLocker trava(&m_mutex);
    if (!m_parar)
        m_acordar.wait(&m_mutex, ms);
    return !m_parar;
}

void TThrCores::run()
{
    for (;;) {
        {
            QMutexLocker trava(&m_mutex);
            if (m_parar)
                return;
        }
        QMetaObject::invokeMethod(m_contexto, [this] { m_entradas = m_passo(); }, Qt::QueuedConnection);
        if (m_entradas > 1 && !dormir(120000))
            return;
        if (!dormir(500))
            return;
    }
}

QString TThrMunicipios::arquivo()
{
    return QDir(Paths::programDir()).filePath(QStringLiteral("Municipios.txt"));
}

void TThrMunicipios::run()
{
    Q_INIT_RESOURCE(municipios);
    if (QFileInfo::exists(arquivo()))
        return;
    QFile recurso(QStringLiteral(":/MUNICIPIOS"));
    if (!recurso.open(QIODevice::ReadOnly))
        return;
    // The table is kept in UTF-8 among the sources; the program's files are in
    // Windows-1252, which holds every name of it.
    const QByteArray texto = Win1252::fromUnicode(QString::fromUtf8(recurso.readAll()));
    QDir().mkpath(QFileInfo(arquivo()).absolutePath());
    // whole or not at all: a table cut short would never be written again
    QSaveFile saida(arquivo());
    if (saida.open(QIODevice::WriteOnly) && saida.write(texto) == texto.size())
        saida.commit();
}
