#pragma once

// The document library's operation set (Nova, SetGlobalVar, SetVar, SetPngVar,
// Adicionar, ObterXML, Visualizar, Fim) producing a report document inside the
// program. One document at a time, in a file of the program folder named by 32
// hex digits and ".xml"; the report builder derives from it.

#include "CartasXml.h"
#include "LinhasRelatorio.h"

#include <QString>
#include <memory>

class TCartaXMLFacil
{
public:
    TCartaXMLFacil();
    virtual ~TCartaXMLFacil();
    TCartaXMLFacil(const TCartaXMLFacil &) = delete;
    TCartaXMLFacil &operator=(const TCartaXMLFacil &) = delete;

    // Starts a document under a new name; the previous document's file is deleted.
    // A logo that exists but is no image raises KxError.
    void Nova(int tipoimpressao, int tipoentrega, const QString &logo);
    int SetGlobalVar(const QString &nome, const QString &valor);
    int SetVar(const QString &nome, const QString &valor);
    int SetPngVar(const QString &nome, const QString &arquivo);
    void Adicionar();
    // Closes the document and answers its text (lines joined by CR LF, a final
    // one included); the file is deleted. Raises FileError when the file is gone.
    QString ObterXML();
    // Closes the document and hands it to the companion program, then Fim. The
    // file stays for the companion. Without a document nothing happens.
    void Visualizar();
    // Forgets the document without output; its file stays.
    void Fim();

    // Closes the document and keeps its file; the writer stays until Fim.
    void Fechar();
    // The document's full path; empty before the first Nova.
    QString arquivo() const { return m_arquivo; }

protected:
    bool temDocumento() const { return static_cast<bool>(m_carta); }
    // From the next Nova on, the rows are also kept as they are closed.
    void guardarLinhas() { m_guardarLinhas = true; }
    // The rows kept; null when none are kept or they no longer match the file.
    const TDocumentoLinhas *linhasGuardadas() const;
    // Forgets the rows kept: the file is the document from now on.
    void descartarLinhas() { m_linhas.reset(); }
    // The MD5 of the closed document's file (upper-case hex); "" while it is open.
    QString digestoDocumento() const { return m_carta ? m_carta->md5() : QString(); }

private:
    bool aberto() const { return m_carta && !m_carta->fechado(); }

    std::unique_ptr<TCartasXml> m_carta;
    std::unique_ptr<TDocumentoLinhas> m_linhas;
    bool m_guardarLinhas = false;
    QString m_arquivo;
};
