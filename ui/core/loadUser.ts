import { apiRequest, isPlainObject } from './apiRequest';
import { ApiError } from './ApiError';
import { SessionStore, type SessionUser } from './SessionStore';

/** `GET /me` answers the user, or an object whose "user" field is the user. */
export function userFromAnswer(answer: unknown): SessionUser {
  const candidate = isPlainObject(answer) && isPlainObject(answer.user) ? answer.user : answer;
  if (!isPlainObject(candidate) || candidate.id === undefined || candidate.id === null) {
    throw new ApiError('Serverul a trimis un răspuns neașteptat.', 0, answer);
  }
  return candidate as SessionUser;
}

/** Makes `token` the session's, fetches its user and stores it; a 401 clears the session (service client). */
export async function loadUser(token: string): Promise<SessionUser> {
  SessionStore.token = token;
  const user = userFromAnswer(await apiRequest<unknown>('/me'));
  SessionStore.user = user;
  return user;
}
