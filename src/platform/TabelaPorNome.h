#pragma once

// A process-wide table of classes found by their name: the bank rules and the
// report classes are reached only that way. Entries are never removed or moved,
// so a found class stays valid; a class registers once, a second call finds it
// there already.

#include <QByteArrayList>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <memory>
#include <vector>

template<typename Classe>
class TabelaPorNome
{
public:
    void registrar(Classe classe)
    {
        QMutexLocker trava(&m_mutex);
        for (const auto &existente : m_classes)
            if (existente->nome == classe.nome)
                return;
        m_classes.push_back(std::make_unique<Classe>(std::move(classe)));
    }

    const Classe *procurar(const QByteArray &nome) const
    {
        QMutexLocker trava(&m_mutex);
        for (const auto &classe : m_classes)
            if (classe->nome == nome)
                return classe.get();
        return nullptr;
    }

    // The names in order.
    QByteArrayList nomes() const
    {
        QMutexLocker trava(&m_mutex);
        QByteArrayList lista;
        for (const auto &classe : m_classes)
            lista << classe->nome;
        std::sort(lista.begin(), lista.end());
        return lista;
    }

private:
    mutable QMutex m_mutex;
    std::vector<std::unique_ptr<Classe>> m_classes;
};
