#include "ThreadsPrincipal.h"

#include "KxUteisArquivos.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>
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
    if (!QFileInfo::exists(arquivo()))
        KxUteis::SaveResourceToFile(QStringLiteral("MUNICIPIOS"), arquivo());
}
