#pragma once

// Report documents live in the program folder: each test gets a folder of its own
// as the program folder, and reads the fixtures kept beside the tests.

#include "Paths.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class PastaPrograma : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        Paths::setProgramDir(pasta.path());
    }
    void TearDown() override { Paths::setProgramDir(QString()); }

    static QByteArray ler(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray fixture(const QString &nome)
    {
        return ler(QStringLiteral(TEST_SOURCE_DIR "/fixtures/") + nome);
    }
    // The documents of the program folder.
    QStringList documentos() const
    {
        return QDir(pasta.path()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    }
    QString caminho(const QString &nome) const { return pasta.filePath(nome); }
    // A small image file in the program folder.
    QString imagem(const QString &nome, int lado, const char *formato = "PNG") const
    {
        QImage img(lado, lado, QImage::Format_RGB32);
        img.fill(QColor(200, 30, 60));
        img.save(caminho(nome), formato);
        return caminho(nome);
    }

    QTemporaryDir pasta;
};
