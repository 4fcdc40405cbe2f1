#!/usr/bin/python3
"""A real SMTP server on 127.0.0.1 for the e-mail tests (aiosmtpd).

servidor_smtp.py MODO PASTA
  MODO  "normal": accepts the login loja/segredo and every message;
        "recusa-login": refuses every login;
        "cai": accepts the login, then drops the connection in the middle of DATA;
        "recusa-destinatario": accepts the login, refuses every recipient with
        "550 5.1.1 <address>: caixa postal inexistente".
  PASTA each message received is parsed with Python's e-mail parser and written
        as one JSON file: subject, from, to (decoded), the text and HTML parts, the
        inline images (content id, type, size); the raw message beside it (.eml).
Prints "PORTA <n>" once it listens, then serves until stdin closes.
"""
import json
import os
import socket
import sys
from email import policy
from email.parser import BytesParser

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

modo, pasta = sys.argv[1], sys.argv[2]


class Caixa:
    def __init__(self):
        self.contagem = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if modo == "recusa-destinatario":
            return "550 5.1.1 <%s>: caixa postal inexistente" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        msg = BytesParser(policy=policy.default).parsebytes(envelope.content)
        texto = html = None
        imagens = []
        anexos = []
        for parte in msg.walk():
            tipo = parte.get_content_type()
            if tipo == "text/plain" and texto is None:
                texto = parte.get_content()
            elif tipo == "text/html" and html is None:
                html = parte.get_content()
            elif parte.get_content_maintype() == "image":
                imagens.append({"cid": str(parte.get("Content-ID", "")).strip("<>"),
                                "tipo": tipo,
                                "disposicao": str(parte.get("Content-Disposition", "")).split(";")[0],
                                "bytes": len(parte.get_content())})
            elif tipo == "application/pdf":
                # each attachment as it arrived, decoded, for the test to read
                arquivo = os.path.join(pasta, "msg-%03d-anexo-%d.pdf" % (self.contagem + 1, len(anexos) + 1))
                with open(arquivo, "wb") as f:
                    f.write(parte.get_content())
                anexos.append({"nome": parte.get_filename(), "arquivo": arquivo})
        self.contagem += 1
        registro = {
            "assunto": str(msg["subject"]),
            "de": str(msg["from"]),
            "para": [{"nome": a.display_name, "email": a.addr_spec} for a in msg["to"].addresses],
            "envelope": envelope.rcpt_tos,
            "texto": texto,
            "html": html,
            "imagens": imagens,
            "anexos": anexos,
            "defeitos": [type(d).__name__ for p in msg.walk() for d in p.defects],
        }
        with open(os.path.join(pasta, "msg-%03d.json" % self.contagem), "w", encoding="utf-8") as f:
            json.dump(registro, f, ensure_ascii=False)
        # The message as it arrived, for readers of other languages.
        with open(os.path.join(pasta, "msg-%03d.eml" % self.contagem), "wb") as f:
            f.write(envelope.original_content or envelope.content)
        return "250 Mensagem aceita"


def autenticar(server, session, envelope, mechanism, auth_data):
    if modo == "recusa-login":
        return AuthResult(success=False, handled=False)
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"loja" and auth_data.password == b"segredo"
    return AuthResult(success=ok)


class SmtpQueCai(SMTP):
    async def smtp_DATA(self, arg):
        await self.push("354 End data with <CR><LF>.<CR><LF>")
        await self._reader.readline()
        self.transport.close()


class Servidor(Controller):
    def factory(self):
        classe = SmtpQueCai if modo == "cai" else SMTP
        return classe(self.handler, authenticator=autenticar, auth_require_tls=False,
                      auth_required=True)


livre = socket.socket()
livre.bind(("127.0.0.1", 0))
porta = livre.getsockname()[1]
livre.close()
servidor = Servidor(Caixa(), hostname="127.0.0.1", port=porta)
servidor.start()
print("PORTA %d" % porta, flush=True)
sys.stdin.read()
servidor.stop()
