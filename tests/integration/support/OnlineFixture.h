#pragma once

// A company database whose company 1 is known to a stand-in of the online slip
// service (key "EMP-MD5", nickname "loja"), with the service address pointed at it.

#include "ContasFixture.h"
#include "PrincipalUteis.h"
#include "ServidorOnline.h"
#include "upload.h"

#include <QPixmap>
#include <QWidget>

class OnlineFixture : public ContasFixture
{
protected:
    void SetUp() override
    {
        ContasFixture::SetUp();
        usuario.setRight(10, true);
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_MD5_EMP='EMP-MD5', ST_APELIDO_EMP='loja', "
                                  "FL_DESATIVAR_EMP=0 WHERE ID_EMPRESA_EMP=1"));
        apontar(servidor.endereco());
    }
    void TearDown() override
    {
        TFormUpload::fecharAtual();
        ContasFixture::TearDown();
    }

    static void apontar(const QString &endereco)
    {
        Principal::gravarIniGlobal(QStringLiteral("servicoonline"), QStringLiteral("endereco"), true, endereco);
    }

    // Windows are grabbed to REDARARORARA_GRAB_DIR, when set, to be looked at.
    static void fotografar(QWidget &janela, const char *nome)
    {
        const QString pasta = qEnvironmentVariable("REDARARORARA_GRAB_DIR");
        const QPixmap foto = janela.grab();
        EXPECT_FALSE(foto.isNull());
        if (!pasta.isEmpty())
            foto.save(pasta + QLatin1Char('/') + QLatin1String(nome) + QStringLiteral(".png"));
    }

    // Counts of the tables an import writes, to tell "nothing changed".
    QString retrato()
    {
        QStringList contagens;
        for (const char *tabela : {"SACADO", "MENSALIDADE", "RECEBIMENTO", "COMPO_RECEBIMENTO"})
            contagens << ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)));
        contagens << ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM SACADO WHERE DT_DESATIVACAO_SAC IS NULL"));
        return contagens.join(QLatin1Char('/'));
    }

    ServidorOnline servidor;
};
