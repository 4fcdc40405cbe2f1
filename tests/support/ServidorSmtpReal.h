#pragma once

// A real SMTP server on 127.0.0.1 (aiosmtpd, tests/companion/support/servidor_smtp.py)
// in its own process; it stops when the object goes. Each message it takes is
// written into the mailbox folder as parsed JSON and as the raw message (.eml).

#include <QProcess>
#include <QString>

class ServidorSmtpReal
{
public:
    // modo: "normal", "recusa-login" or "cai", as the script reads it.
    ServidorSmtpReal(const QString &modo, const QString &caixa)
    {
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processo.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral(PROJECT_SOURCE_DIR "/tests/companion/support/servidor_smtp.py"), modo, caixa});
        // Waiting for another process to start listening, not for time to pass.
        while (m_porta == 0 && m_processo.waitForReadyRead(20000)) {
            const QByteArray linha = m_processo.readLine().trimmed();
            if (linha.startsWith("PORTA "))
                m_porta = linha.mid(6).toUShort();
        }
    }
    ~ServidorSmtpReal()
    {
        m_processo.closeWriteChannel();
        if (!m_processo.waitForFinished(10000))
            m_processo.kill();
    }
    ServidorSmtpReal(const ServidorSmtpReal &) = delete;
    ServidorSmtpReal &operator=(const ServidorSmtpReal &) = delete;
    quint16 porta() const { return m_porta; }

private:
    QProcess m_processo;
    quint16 m_porta = 0;
};
